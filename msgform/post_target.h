// Hands a reminder to the host BBS a base's line names; JAM bases are
// msgform's own writer's.
#pragma once
#include "msgform/command_line.h"
#include "msgform/reminder_post.h"
#include "msgform/targets.h"

ReminderPost MakeReminderPost(const MsgformCommand& command, const std::vector<std::string>& lines,
                              std::time_t now);

PostResult PostToHost(const MsgformTargets& targets, const MessageTarget& target,
                      const ReminderPost& post);
