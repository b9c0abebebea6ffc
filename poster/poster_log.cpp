// The poster's lines in NORVX.LOG, in the door's shapes: a header per run,
// two lines per reminder, the summary.
#include "poster/norvxmsg.h"

namespace {

const std::string MessageIndent(22, ' ');

}  // namespace

std::vector<std::string> PosterHeaderLines(const std::string& date, const std::string& time) {
    return {LogSeparatorLine(), LogHeaderLine(date, time, ConfiguredTexts[44])};
}

// The event text is the recipient and one blank; no label follows it, as
// none of the poster's texts is meant for that place.
std::vector<std::string> PostingLogLines(const std::string& time, const ReminderRecord& record) {
    return {LogEventLine(time, RecipientOf(record.Command) + " "), MessageIndent + record.Message};
}

std::string NotPostedLogLine(const std::string& reason) {
    return MessageIndent + "not posted: " + reason;
}

std::string PassErrorLogLine(const std::string& time, const std::string& what) {
    return LogEventLine(time, what);
}

std::string SummaryLogLine(const std::string& time, int posted) {
    return LogEventLine(time, ConfiguredTexts[45] + " " + std::to_string(posted) + " " +
                                  ConfiguredTexts[46]);
}
