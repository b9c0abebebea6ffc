#include "msgform/jam_target.h"

#include "msgform/base_path.h"
#include "msgform/jam_writer.h"
#include "msgform/reminder_message.h"

PostResult PostToJam(const MsgformTargets& targets, const MessageTarget& target,
                     const ReminderPost& post) {
    const std::string base = JamBasePath(target.where.empty() ? post.baseName : target.where,
                                         targets.jamBaseDir.c_str());
    JamWriteOptions options;
    options.now = JamLocalTime(post.now);
    options.repeatMsgId = post.postingId;
    JamWriteResult written =
        WriteJamMessage(base, ReminderHeader(post.receiver, post.isPrivate, post.now, post.postingId),
                        JamText(post.lines), options);
    // A JAM base has no users and is made when missing: every refusal here
    // (locked, damaged, full) may pass once the base is free or mended.
    if (!written.ok) return FailedResult(base + ": " + written.error);
    return PostedResult(written.repeat ? PostOutcome::PostedBefore : PostOutcome::Posted);
}
