// Posts through Synchronet's own smbutil: public reminders into a sub-board
// (data/subs/<code>), private ones into data/mail for the user's number.
#pragma once
#include <string>
#include <vector>

#include "msgform/reminder_post.h"
#include "msgform/targets.h"

// smbutil copies its command word and the base's path into 128-byte buffers.
inline constexpr size_t kSmbutilWordMax = 127;

struct SynchronetUser {
    unsigned number = 0;
    std::string alias;
};

// A sub-board code's base (data/subs/<code>, no extension), or a base given as a path.
std::string SynchronetSubBoardPath(const SynchronetSettings& settings, const std::string& where);

// `dir`/`name`, one slash between.
std::string SynchronetJoin(const std::string& dir, const std::string& name);

enum class UserSearch { Found, NoSuchUser, CannotRead };

// The live user whose alias, else whose real name, is `name` (blind to
// case), read from data/user/user.tab; "SYSOP" with no such user is user 1,
// the sysop. `error` says why when there is none.
UserSearch FindSynchronetUser(const std::string& userTab, const std::string& name,
                              SynchronetUser& user, std::string& error);

enum class SubBoardKnown { Yes, No, CannotTell };

// Whether Synchronet's ctrl/msgs.ini (beside the data directory) has the
// sub-board of this internal code: a group's code_prefix and the sub's code,
// blind to case. CannotTell when the file cannot be read or `where` is a path.
SubBoardKnown SynchronetSubBoardKnown(const SynchronetSettings& settings, const std::string& where,
                                      std::string& error);

// smbutil's arguments for the post; false with `error` when a word is too
// long for smbutil. `user` is used for private mail only.
bool SmbutilArguments(const SynchronetSettings& settings, const MessageTarget& target,
                      const ReminderPost& post, const SynchronetUser& user,
                      std::vector<std::string>& args, std::string& error);

PostResult PostToSynchronet(const SynchronetSettings& settings, const MessageTarget& target,
                            const ReminderPost& post);
