// Hands a reminder to the base's host: msgform's own JAM writer, or the
// host BBS a base's line in MSGFORM.CFG names.
#pragma once
#include "msgform/command_line.h"
#include "msgform/reminder_post.h"
#include "msgform/targets.h"

ReminderPost MakeReminderPost(const MsgformCommand& command, const std::vector<std::string>& lines,
                              std::time_t now, const std::string& postingId);

PostResult PostToHost(const MsgformTargets& targets, const MessageTarget& target,
                      const ReminderPost& post);
