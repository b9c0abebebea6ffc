#include "msgform/post_target.h"

#include "msgform/enigma_target.h"
#include "msgform/synchronet_target.h"
#include "msgform/wwiv_target.h"
#include "platform/files.h"

ReminderPost MakeReminderPost(const MsgformCommand& command, const std::vector<std::string>& lines,
                              std::time_t now) {
    ReminderPost post;
    post.receiver = command.receiver;
    post.isPrivate = command.isPrivate;
    post.letterPath = ResolvePath(command.letter);
    post.lines = lines;
    post.now = now;
    return post;
}

PostResult PostToHost(const MsgformTargets& targets, const MessageTarget& target,
                      const ReminderPost& post) {
    if (target.kind == TargetKind::Enigma) return PostToEnigma(targets.enigma, target, post);
    if (target.kind == TargetKind::Synchronet)
        return PostToSynchronet(targets.synchronet, target, post);
    if (target.kind == TargetKind::Wwiv) return PostToWwiv(targets.wwiv, target, post);
    PostResult result;
    result.error = "JAM bases are written by msgform itself";
    return result;
}
