// Posts into a JAM base with msgform's own writer. The posting id becomes
// the message's MSGID, and a message of that id among the base's last ones
// counts as this one posted before.
#pragma once
#include "msgform/reminder_post.h"
#include "msgform/targets.h"

PostResult PostToJam(const MsgformTargets& targets, const MessageTarget& target,
                     const ReminderPost& post);
