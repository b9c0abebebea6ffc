// What msgform posts: the letter's lines as JAM text (each line ends in CR)
// under a header from this BBS's reminder service.
#pragma once
#include <ctime>
#include <string>
#include <vector>

#include "msgform/jam_format.h"
#include "platform/version.h"

inline constexpr char kReminderSender[] = "Norvex Reminders";
inline constexpr char kReminderSubject[] = "Reminder";
inline const std::string kReminderPid = std::string("Norvex msgform ") + NorvexPackageVersion;
// Code page 437: the letters carry the door's box-drawing characters.
inline constexpr char kReminderCharset[] = "CHRS: CP437 2";

std::string JamText(const std::vector<std::string>& letterLines);

// JAM stores locally written times as local time in seconds since 1970.
uint32_t JamLocalTime(std::time_t when);

// `msgId`, when given, becomes the MSGID subfield and its CRC.
JamMessageHeader ReminderHeader(const std::string& receiver, bool isPrivate, std::time_t when,
                                const std::string& msgId = "");
