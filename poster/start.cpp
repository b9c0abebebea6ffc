// NORVXMSG from start to end: the configuration and its language, the log
// header, the screen, the pass and the summary. Run by a nightly event, it
// always ends with exit code 0.
#include <cstring>
#include "platform/plain_screen.h"
#include "platform/runner.h"
#include "poster/norvxmsg.h"

LanguageTable ConfiguredTexts;
LanguageTable LetterTexts;

namespace {

void Complain(const std::string& text) { PlainScreenError("NORVXMSG: " + text); }

// The configuration and its language; false when the program must end
// before REMIND.DAT is touched.
bool ReadConfiguration(ReminderSettingsRecord& settings) {
    int error = 0;
    const SettingsFault fault = ReadSettingsFile(PosterConfigName, settings, error);
    if (error != 0) {
        Complain(std::string(PosterConfigName) + " could not be read: " + std::strerror(error));
        return false;
    }
    if (fault != SettingsFault::None) {
        Complain(std::string(PosterConfigName) +
                 " holds too few items: the message base, language, date style, sysop level"
                 " and log setting must follow the four framework lines");
        return false;
    }
    // A missing language gives empty texts; the reminders are still posted.
    LoadLanguage(settings.LanguageName, ConfiguredTexts, PosterTextCount);
    return true;
}

void LogOrComplain(bool logging, const std::vector<std::string>& lines) {
    if (!logging) return;
    if (const int error = AppendLogLines(lines))
        Complain(std::string("NORVX.LOG could not be written: ") + std::strerror(error));
}

}  // namespace

int RunPoster() {
    ReminderSettingsRecord settings;
    if (!ReadConfiguration(settings)) return 0;
    const bool logging = IsYes(settings.LogActivity);
    if (logging) {
        if (const int error = AppendLogLines(PosterHeaderLines(LogDateNow(), LogTimeNow()))) {
            Complain(std::string("NORVX.LOG could not be written: ") + std::strerror(error));
            return 0;
        }
    }
    PlainScreenClear();
    PlainScreenLine(ConfiguredTexts[43]);

    const PassResult result = RunPostingPass({LogDateNow(), logging, RunProgram});
    if (!result.Error.empty()) {
        Complain(result.Error + "; REMIND.DAT is left as it was");
        LogOrComplain(logging, {PassErrorLogLine(LogTimeNow(), result.Error + "; REMIND.DAT left as it was")});
    }
    LogOrComplain(logging, {SummaryLogLine(LogTimeNow(), result.Posted)});
    return 0;
}
