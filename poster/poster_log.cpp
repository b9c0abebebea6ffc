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

// The count of those not posted follows only when there are any, so the
// line of a clean night stays as it always was.
std::string SummaryLogLine(const std::string& time, int posted, int notPosted) {
    std::string text = ConfiguredTexts[45] + " " + std::to_string(posted) + " " + ConfiguredTexts[46];
    if (notPosted > 0) text += ", " + std::to_string(notPosted) + " not posted";
    return LogEventLine(time, text);
}

std::string RefusedLogLine(const std::string& reason) {
    return MessageIndent + "refused for good, not tried again: " + reason;
}

std::string SummaryScreenLine(const std::string& date, const std::string& time,
                              const PassResult& result) {
    std::string line = date + " " + time.substr(0, 5) + " posted " + std::to_string(result.Posted) +
                       ", not posted " + std::to_string(result.NotPosted);
    if (result.Refused > 0) line += ", refused for good " + std::to_string(result.Refused);
    return line;
}
