/*
 * Gathers the parsed command, the letter's lines, the time and the posting id into one post, then
 * passes it to the writer for the target's kind. The writer's result goes back to the caller
 * unchanged.
 */
#include "msgform/post_target.h"

#include "msgform/enigma_target.h"
#include "msgform/jam_target.h"
#include "msgform/synchronet_target.h"
#include "msgform/wwiv_target.h"
#include "platform/files.h"

ReminderPost MakeReminderPost(const MsgformCommand& command, const std::vector<std::string>& lines,
                              std::time_t now, const std::string& postingId) {
    ReminderPost post;
    post.baseName = command.base;
    post.postingId = postingId;
    post.receiver = command.receiver;
    post.isPrivate = command.isPrivate;
    post.letterPath = ResolvePath(command.letter);
    post.lines = lines;
    post.now = now;
    return post;
}

PostResult PostToHost(const MsgformTargets& targets, const MessageTarget& target,
                      const ReminderPost& post) {
    switch (target.kind) {
        case TargetKind::Enigma: return PostToEnigma(targets.enigma, target, post);
        case TargetKind::Synchronet: return PostToSynchronet(targets.synchronet, target, post);
        case TargetKind::Wwiv: return PostToWwiv(targets.wwiv, target, post);
        // Leaves the switch for the call below, which makes JAM the fallback for a kind without a
        // case too.
        case TargetKind::Jam: break;
    }
    return PostToJam(targets, target, post);
}
