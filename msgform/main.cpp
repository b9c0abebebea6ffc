// msgform: posts a reminder letter as one message into a JAM, ENiGMA½,
// Synchronet or WWIV message base (see targets.h).
//   msgform /LTR:letter /MSG:base [/PRI] [/NET] /TO:receiver name
//   msgform --check [/MSG:base]   (see base_check.h; posts nothing)
// Silent when posted; errors go to standard error, one line. Exit codes: 0
// posted, or posted before (or every base reachable); 1 not posted, may pass
// later; 2 bad command line; 3 refused for good (no such user, area or sub).
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "msgform/base_check.h"
#include "msgform/base_path.h"
#include "msgform/command_line.h"
#include "msgform/post_target.h"
#include "msgform/posting_id.h"
#include "msgform/text_file.h"
#include "platform/files.h"
#include "platform/version.h"

namespace {

constexpr int kPosted = 0;
constexpr int kNotPosted = 1;
constexpr int kUsage = 2;
constexpr int kRefusedForGood = 3;

// The switch has no default: NotPosted breaks out to the last return, and a value outside the
// listed ones would end there too, as a failure worth another try rather than a false success.
int ExitStatus(PostOutcome outcome) {
    switch (outcome) {
        case PostOutcome::Posted:
        case PostOutcome::PostedBefore: return kPosted;
        case PostOutcome::RefusedForGood: return kRefusedForGood;
        case PostOutcome::NotPosted: break;
    }
    return kNotPosted;
}

// Hands `code` back so that a caller can print and leave in one return statement. The newline is
// added here, so `message` must come without one to stay a single line.
int Fail(int code, const std::string& message) {
    std::fprintf(stderr, "msgform: %s\n", message.c_str());
    return code;
}

constexpr char kPostUsage[] = "msgform /LTR:letter /MSG:base [/PRI] [/NET] /TO:name";
constexpr char kCheckUsage[] = "msgform --check [/MSG:base]";
// Spans two lines, so it serves the help answer alone; a usage fault takes one of the single forms
// above.
constexpr char kUsageText[] =
    "usage: msgform /LTR:letter /MSG:base [/PRI] [/NET] /TO:name\n"
    "       msgform --check [/MSG:base]";

// One line, as for every other refusal: the poster logs the first.
int UsageFault(const std::string& error, const char* usage) {
    return Fail(kUsage, error + "; usage: " + usage);
}

// Results go to standard output, one line per base, while a bad command line still goes to
// standard error with status 2.
int CheckBases(const std::vector<std::string>& args) {
    BaseCheckOptions options;
    std::string error;
    if (!ParseMsgformCheck(args, options.named, error)) return UsageFault(error, kCheckUsage);
    MsgformTargets targets;
    if (!LoadMsgformTargets(std::getenv(kTargetsVariable), targets, error)) {
        // Shaped like a base's own line, so that a reader of the list sees the failure in the same
        // place. No base is looked at after it.
        std::printf("fail %s: %s\n", kTargetsFileName, error.c_str());
        return kNotPosted;
    }
    // Null when the variable is unset.
    options.baseDir = std::getenv(kBaseDirVariable);
    int status = kPosted;
    for (const BaseCheck& check : CheckMessageBases(targets, options)) {
        std::printf("%s\n", BaseCheckLine(check).c_str());
        // One failure settles the status, but the loop goes on to report the other bases. Verdicts
        // ok, fail, warn in turn print three lines and give 1; ok and warn alone give 0.
        if (check.verdict == BaseVerdict::Fail) status = kNotPosted;
    }
    return status;
}

// The half sign is spelt as its two UTF-8 bytes. A hex escape takes in every hex digit after it,
// so a digit or a letter from A to F must not follow one directly. The limits 64 and 256 repeat
// kPostingIdMax and kJamRepeatLookBack and have to be changed along with them.
constexpr char kHelpText[] =
    "Posts a reminder letter as one message into a JAM, ENiGMA\xC2\xBD, Synchronet or\n"
    "WWIV message base; MSGFORM.CFG (or the file MSGFORM_TARGETS names) says which\n"
    "kind each base is, and a base without a line there is a JAM base.\n"
    "\n"
    "  /LTR:letter    the letter to post (text, code page 437)\n"
    "  /MSG:base      the base, as NORVX.CFG names it\n"
    "  /PRI           a private message, to the addressee alone\n"
    "  /NET           accepted, changes nothing\n"
    "  /TO:name       the addressee: the rest of the line\n"
    "  --check        posts nothing: one line per base, ok, warn or fail\n"
    "  --help, --version\n"
    "\n"
    "Exit status: 0 posted, or found posted already (--check: every base\n"
    "reachable); 1 not posted, may pass later (a locked or missing base, a host\n"
    "tool that failed, an unreadable letter, MSGFORM.CFG); 2 usage; 3 refused\n"
    "for good (no such user, no such area, sub-board or sub). One line on standard\n"
    "error says why for 1, 2 and 3.\n"
    "\n"
    "NORVX_POSTING_ID (A-Z a-z 0-9 . _ -, up to 64) names the occurrence: a JAM\n"
    "base keeps it as the message's MSGID and a message of it among the base's\n"
    "last 256 counts as posted; a public ENiGMA\xC2\xBD message gets an id made from\n"
    "it, which the database holds once. Private ENiGMA\xC2\xBD mail, Synchronet and\n"
    "WWIV cannot carry it: there only the poster's own record keeps a repeat out.\n"
    "A recipient SYSOP with no user of that name reaches the host's user 1.\n"
    "A bare base name such as MAIN lies in MSGFORM_BASEDIR, else here.\n";

// --help, /? and --version answer on standard output; -1 for anything else.
int AnswerInfoRequest(const std::vector<std::string>& args) {
    // These words count only when they stand alone; with anything beside them the arguments go on
    // to the ordinary parsing.
    if (args.size() != 1) return -1;
    if (args[0] == "--help" || args[0] == "/?" || args[0] == "-h") {
        std::printf("%s\n%s", kUsageText, kHelpText);
        return kPosted;
    }
    if (args[0] == "--version") {
        std::printf("msgform (Norvex) %s\n", NorvexPackageVersion);
        return kPosted;
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const int answered = AnswerInfoRequest(args);
    // The -1 for "not asked" lies outside the exit codes, so 0 here ends the run before any file
    // is opened.
    if (answered >= 0) return answered;
    // Recognised only as the first argument, and taken off before the rest is parsed.
    if (!args.empty() && args[0] == "--check") return CheckBases({args.begin() + 1, args.end()});
    MsgformCommand command;
    std::string error;
    if (!ParseMsgformCommand(args, command, error))
        return UsageFault(error, kPostUsage);

    std::vector<std::string> lines;
    // Kept for the error text, as the resolved path may differ from what was typed.
    const std::string asGiven = command.letter;
    command.letter = ResolvePath(command.letter);  // once: every target reads it by this name
    if (!ReadSmallTextFile(command.letter, kLetterMaxBytes, lines, error))
        return Fail(kNotPosted, "cannot read the letter " + asGiven + ": " + error);

    MsgformTargets targets;
    if (!LoadMsgformTargets(std::getenv(kTargetsVariable), targets, error))
        return Fail(kNotPosted, error + "; nothing posted");
    // Replaces the directory from the loaded targets only when the variable is set; set but empty,
    // it still replaces it. This has to come after the load and before PostToHost, which passes
    // `targets` on to the JAM path.
    if (const char* baseDir = std::getenv(kBaseDirVariable)) targets.jamBaseDir = baseDir;
    const MessageTarget target = FindMessageTarget(targets, command.base);
    // The clock is read once, so every date in the message stems from the same instant.
    const PostResult posted =
        PostToHost(targets, target,
                   MakeReminderPost(command, lines, std::time(nullptr),
                                    PostingId(std::getenv(kPostingIdVariable))));
    // A refusal for good with the error "no such user" for base MAIN prints "msgform: MAIN: no
    // such user; nothing posted, for good" and exits with 3. The other failures end in "; nothing
    // posted" with 1.
    if (!posted.ok())
        return Fail(ExitStatus(posted.outcome), command.base + ": " + posted.error +
                                                    (posted.outcome == PostOutcome::RefusedForGood
                                                         ? "; nothing posted, for good"
                                                         : "; nothing posted"));
    return kPosted;  // quiet, as the poster's screen is its own
}
