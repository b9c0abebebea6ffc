// Posts through WWIV's own wwivutil: public reminders into a sub (its
// posts carry no recipient, so a sub holds no private ones), private ones
// as e-mail to a user's number.
#pragma once
#include <string>
#include <vector>

#include "msgform/reminder_post.h"
#include "msgform/targets.h"

// user.lst: one 1,024-byte record per user number, record 0 unused.
inline constexpr size_t kWwivUserRecord = 1024;

enum class WwivLookup { Found, NoSuchUser, Unreadable };

// The user whose real name, else whose handle, is `name` (blind to case),
// deleted users skipped, the lowest number first; "SYSOP" is user 1 when no
// user has that name. `error` says why for anything but Found.
WwivLookup FindWwivUser(const std::string& userList, const std::string& name, unsigned& number,
                        std::string& error);

// The letter as wwivutil must read it: LF line ends, bytes as they are
// (WWIV stores code page 437). wwivutil would keep a CR and add its own.
std::string WwivLetter(const std::vector<std::string>& lines);

// wwivutil's arguments: `messages post` into the sub for a public
// reminder, `email add` to `userNumber` for a private one.
std::vector<std::string> WwivutilArguments(const WwivSettings& settings,
                                           const MessageTarget& target, const ReminderPost& post,
                                           unsigned userNumber, const std::string& letterFile);

// The user's mail-waiting count in user.lst set to the e-mail email.dat
// holds for him, as WWIV counts it when he reads his mail.
bool RecountWwivMailWaiting(const std::string& dataDir, unsigned number, std::string& error);

// subs.json names each sub by its "filename", which wwivutil matches blind
// to case. CannotTell when the file cannot be read or read so.
enum class WwivSub { Yes, No, CannotTell };
inline constexpr size_t kSubsJsonMaxBytes = 1024 * 1024;
WwivSub WwivSubKnown(const WwivSettings& settings, const std::string& sub, std::string& error);

// data/ of the BBS directory, unless the settings name another.
std::string WwivDataDir(const WwivSettings& settings);

PostResult PostToWwiv(const WwivSettings& settings, const MessageTarget& target,
                      const ReminderPost& post);
