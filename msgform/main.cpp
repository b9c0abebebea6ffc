// msgform: posts a reminder letter as one message into a JAM, ENiGMA½,
// Synchronet or WWIV message base (see targets.h).
//   msgform /LTR:letter /MSG:base [/PRI] [/NET] /TO:receiver name
//   msgform --check [/MSG:base]   (see base_check.h; posts nothing)
// Silent when posted; errors go to standard error. Exit codes: 0 posted
// (or every base reachable), 1 not posted (letter or base), 2 bad command line,
// 3 refused for good (no such user or sub).
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "msgform/base_check.h"
#include "msgform/base_path.h"
#include "msgform/command_line.h"
#include "msgform/jam_writer.h"
#include "msgform/post_target.h"
#include "msgform/reminder_message.h"
#include "platform/files.h"

namespace {

constexpr int kPosted = 0;
constexpr int kNotPosted = 1;
constexpr int kUsage = 2;
constexpr int kRefusedForGood = 3;

int Fail(int code, const std::string& message) {
    std::fprintf(stderr, "msgform: %s\n", message.c_str());
    return code;
}

constexpr char kUsageText[] =
    "usage: msgform /LTR:letter /MSG:base [/PRI] [/NET] /TO:name\n"
    "       msgform --check [/MSG:base]";

int CheckBases(const std::vector<std::string>& args) {
    BaseCheckOptions options;
    std::string error;
    if (!ParseMsgformCheck(args, options.named, error)) return Fail(kUsage, error + "\n" + kUsageText);
    MsgformTargets targets;
    if (!LoadMsgformTargets(std::getenv(kTargetsVariable), targets, error)) {
        std::printf("fail %s: %s\n", kTargetsFileName, error.c_str());
        return kNotPosted;
    }
    options.baseDir = std::getenv(kBaseDirVariable);
    int status = kPosted;
    for (const BaseCheck& check : CheckMessageBases(targets, options)) {
        std::printf("%s\n", BaseCheckLine(check).c_str());
        if (check.verdict == BaseVerdict::Fail) status = kNotPosted;
    }
    return status;
}

constexpr char kVersion[] = "1.1";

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
    "Exit status: 0 posted (or every base reachable), 1 not posted, 2 usage,\n"
    "3 refused for good (no such user or sub).\n"
    "A bare base name such as MAIN lies in MSGFORM_BASEDIR, else here.\n";

// --help, /? and --version answer on standard output; -1 for anything else.
int AnswerInfoRequest(const std::vector<std::string>& args) {
    if (args.size() != 1) return -1;
    if (args[0] == "--help" || args[0] == "/?" || args[0] == "-h") {
        std::printf("%s\n%s", kUsageText, kHelpText);
        return kPosted;
    }
    if (args[0] == "--version") {
        std::printf("msgform (Norvex) %s\n", kVersion);
        return kPosted;
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const int answered = AnswerInfoRequest(args);
    if (answered >= 0) return answered;
    if (!args.empty() && args[0] == "--check") return CheckBases({args.begin() + 1, args.end()});
    MsgformCommand command;
    std::string error;
    if (!ParseMsgformCommand(args, command, error))
        return Fail(kUsage, error + "\n" + kUsageText);

    std::vector<std::string> lines;
    if (!ReadTextLines(command.letter, lines))
        return Fail(kNotPosted, "cannot read the letter " + command.letter);

    const std::time_t now = std::time(nullptr);
    MsgformTargets targets;
    if (!LoadMsgformTargets(std::getenv(kTargetsVariable), targets, error))
        return Fail(kNotPosted, error + "; nothing posted");
    const MessageTarget target = FindMessageTarget(targets, command.base);
    if (target.kind != TargetKind::Jam) {
        PostResult posted = PostToHost(targets, target, MakeReminderPost(command, lines, now));
        if (posted.ok) return kPosted;
        return Fail(posted.refusedForGood ? kRefusedForGood : kNotPosted,
                    command.base + ": " + posted.error + "; nothing posted");
    }
    const std::string base =
        JamBasePath(target.where.empty() ? command.base : target.where, std::getenv(kBaseDirVariable));
    JamWriteOptions options;
    options.now = JamLocalTime(now);
    JamWriteResult result = WriteJamMessage(
        base, ReminderHeader(command.receiver, command.isPrivate, now), JamText(lines), options);
    if (!result.ok) return Fail(kNotPosted, base + ": " + result.error + "; nothing posted");
    return kPosted;  // quiet, as the poster's screen is its own
}
