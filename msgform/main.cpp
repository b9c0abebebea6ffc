// msgform: posts a reminder letter as one message into a JAM, ENiGMA½ or
// Synchronet message base (see targets.h).
//   msgform /LTR:letter /MSG:base [/PRI] [/NET] /TO:receiver name
//   msgform --check [/MSG:base]   (see base_check.h; posts nothing)
// Silent when posted; errors go to standard error. Exit codes: 0 posted
// (or every base reachable), 1 not posted (letter or base), 2 bad command line.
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

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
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
        return posted.ok ? kPosted : Fail(kNotPosted, command.base + ": " + posted.error + "; nothing posted");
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
