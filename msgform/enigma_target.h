// Posts into ENiGMA½. Private reminders go through its operator tool
// (oputil.js mb post), which finds the user by user name or real name;
// the tool refuses messages to "All", so public ones are inserted into its
// message database the way ENiGMA½ itself stores a message.
#pragma once
#include <ctime>
#include <string>

#include "msgform/reminder_post.h"
#include "msgform/targets.h"

// Code page 437 text, as the letter and the command line hold it, in UTF-8.
std::string Utf8FromCp437(const std::string& cp437);

// The letter's code page 437 lines as one UTF-8 text, lines ending CR LF.
std::string EnigmaBody(const std::vector<std::string>& lines);

// The message as `oputil.js mb post` reads it: UTF-8 JSON.
std::string EnigmaPostJson(const std::string& to, const std::string& areaTag,
                           const std::string& body);

// ENiGMA½'s own id of a message: a name-based UUID over the area tag, the
// time, the subject and the body without line breaks, in code page 437.
std::string EnigmaMessageUuid(const std::string& areaTag, std::time_t when,
                              const std::string& subject, const std::string& cp437Body);

// The id of a public reminder that came with a posting id: the same for
// every try of one occurrence in one area, so the database, which holds an
// id once, takes one message of it.
std::string EnigmaPostingUuid(const std::string& areaTag, const std::string& postingId);

// Time as ENiGMA½ stores it: local time with its offset, "2026-03-05T02:00:00.000+01:00".
std::string EnigmaTimestamp(std::time_t when);

// message.sqlite3: the one the settings name, else db/ beside oputil.js.
std::string EnigmaDatabasePath(const EnigmaSettings& settings);

// The area must be one ENiGMA½ shows, or a reminder would lie unseen; its
// own tool lists them. False with `error` when it is not, or the tool
// failed (`toolFailed` then set).
bool EnigmaAreaConfigured(const EnigmaSettings& settings, const std::string& areaTag,
                          std::string& error, bool* toolFailed = nullptr);

PostResult PostToEnigma(const EnigmaSettings& settings, const MessageTarget& target,
                        const ReminderPost& post);
