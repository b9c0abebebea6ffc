// What norvx answers from its command line alone: help, version, the
// set-up check and usage errors. Anything else starts the door.
#include <cstdio>
#include <string>
#include <vector>
#include "door/norvx.h"
#include "framework/vestra.h"
#include "platform/version.h"

namespace {

// The exit codes keep two cases apart for scripts: 2 for a command line that cannot be used, 1 for
// a check that ran and found the set-up faulty.
constexpr int UsageError = 2;
constexpr int SetupFaulty = 1;

const char* const HelpText =
    "usage: norvx CONFIG [LOCAL] [/FD] [/DROP:path] [/NODE:n] [/NOTICE[:days]]\n"
    "       norvx --check CONFIG [DROPFILE] [LOCAL] [/FD] [/DROP:path] [/NODE:n]\n"
    "       norvx --help | /? | --version\n"
    "\n"
    "The Norvex reminder door. The BBS starts it in the door's directory with\n"
    "the name of its configuration file (NORVX.CFG, see norvx.cfg(5)).\n"
    "\n"
    "  LOCAL        a local session on this terminal; no drop file is read\n"
    "  /FD          the caller is on standard input and output\n"
    "  /DROP:path   the drop file, in place of the configuration's line 1\n"
    "  /NODE:n      the node number that %PCBNODE% and %WCNODEID% stand for\n"
    "  /n           the interrupt line of a DOS serial port: ignored\n"
    "  /NOTICE[:days]  the log-on notice: the caller's reminders and those to\n"
    "               all due today and in the days after (7 days in all unless\n"
    "               given), then back to the host; nothing due shows nothing\n"
    "  --check      read the set-up as the door would, without a caller, and\n"
    "               say what is wrong; exit 0 when the door would run\n"
    "  --help, /?   this text\n"
    "  --version    the version\n"
    "\n"
    "Environment: NORVX_COM1..NORVX_COM15 (serial devices), NORVX_DRIVE_C and\n"
    "the like (DOS drives), NORVX_CONSOLE, NORVX_CALLER_UTF8, PCBNODE, WCNODEID,\n"
    "PCBDRIVE, PCBDIR, PCBDAT. See norvx(1).\n";

bool HelpWord(const std::string& word) { return word == "--help" || word == "-h" || word == "/?"; }

// Returns the exit code so that a caller can report and leave in one statement.
int Usage(const std::string& problem) {
    std::fprintf(stderr, "norvx: %s\nTry 'norvx --help'.\n", problem.c_str());
    return UsageError;
}

// The words are all four characters wide, which keeps the findings' texts in one column. A drop
// file still awaited prints as a warning.
const char* VerdictWord(SetupVerdict verdict) {
    switch (verdict) {
        case SetupVerdict::Ok: return "ok  ";
        case SetupVerdict::Warn:
        case SetupVerdict::Awaits: return "warn";
        case SetupVerdict::Fail: return "FAIL";
    }
    return "";
}

// Expects the word in capitals. Other words that begin with a slash are left out on purpose, as
// /bbs/NORVX.CFG is a path and must reach the plain names.
bool CheckOptionWord(const std::string& upper) {
    return upper.rfind("/DROP:", 0) == 0 || upper.rfind("/NODE:", 0) == 0 || upper == "/FD" ||
           upper == "LOCAL";
}

// norvx --check CONFIG [DROPFILE] and the door's own options; both names
// may be absolute paths.
int RunCheck(const std::vector<std::string>& given) {
    // The host's command line as it stands: /NOTICE changes nothing the
    // check reads.
    std::vector<std::string> words = given;
    if (const NoticeRequest notice = TakeNoticeOption(words); !notice.Problem.empty())
        return Usage(notice.Problem);
    std::vector<std::string> plain, options;
    for (const std::string& word : words) {
        if (CheckOptionWord(UpperCase(word))) {
            // Each option is tried alone behind a fixed first word, so a complaint concerns this
            // option and not the file names around it.
            const std::string problem = CommandLineProblem({"CONFIG", word});
            if (!problem.empty()) return Usage(problem);
            // The word is kept as typed, because the path in /DROP: may need its small letters;
            // only the comparison used capitals.
            options.push_back(word);
        } else if (word.size() > 1 && word[0] == '-') {
            return Usage("unknown option " + word);
        } else {
            plain.push_back(word);
        }
    }
    const CommandLineOptions read = ReadCommandWords(options);
    SetupCheckOptions check;
    check.DropFile = read.DropFile;
    check.Node = read.Node;
    check.CallerOnStdio = read.Fossil;
    check.Local = read.Local;
    // The names are counted after the whole line has been read, so an unknown option is reported
    // before a missing or extra name.
    if (plain.empty())
        return Usage("--check needs the configuration file: norvx --check NORVX.CFG");
    if (plain.size() > 2) return Usage("--check takes the configuration file and one drop file");
    check.ConfigName = plain[0];
    // A drop file given as the second name replaces one given with /DROP:, since it is set last.
    if (plain.size() == 2) check.DropFile = plain[1];
    const std::vector<SetupFinding> findings = CheckSetup(check);
    for (const SetupFinding& finding : findings)
        std::printf("%s  %s\n", VerdictWord(finding.verdict), finding.text.c_str());
    // Settles both the closing line and the exit code. A drop file still awaited ends with 0, just
    // as a set-up without faults does.
    const bool runs = SetupWouldRun(findings);
    if (!runs) std::printf("The door would not run: mend the FAIL lines.\n");
    else if (SetupAwaitsDropFile(findings))
        std::printf("The door would run once the host has written the drop file.\n");
    else std::printf("The door would run.\n");
    return runs ? 0 : SetupFaulty;
}

}  // namespace

// A result of 0 or more is the exit code of a command answered here; -1 means that nothing was
// answered and the door is to start.
int DoorCommand(int argc, char** argv) {
    const std::vector<std::string> words(argv + 1, argv + argc);
    // A help word counts anywhere on the line, even after --check, and wins over all else.
    // --version and --check count only as the first word.
    for (const std::string& word : words) {
        if (HelpWord(word)) {
            std::fputs(HelpText, stdout);
            return 0;
        }
    }
    if (!words.empty() && words[0] == "--version") {
        std::printf("norvx (Norvex) %s (door v%s)\n", NorvexPackageVersion, NorvexVersion);
        return 0;
    }
    if (!words.empty() && words[0] == "--check")
        return RunCheck(std::vector<std::string>(words.begin() + 1, words.end()));
    // The notice option is taken from a copy, and what remains is tested as an ordinary command
    // line. Both results serve only to stop a faulty line here, before a session begins; the
    // caller gets no more than the number.
    std::vector<std::string> sessionWords = words;
    const NoticeRequest notice = TakeNoticeOption(sessionWords);
    if (!notice.Problem.empty()) return Usage(notice.Problem);
    if (const std::string problem = CommandLineProblem(sessionWords); !problem.empty())
        return Usage(problem);
    return -1;
}
