// A public message written straight into ENiGMA½'s message database
// (SQLite), in one transaction, as ENiGMA½ itself writes one; its triggers
// keep the search index.
#pragma once
#include <ctime>
#include <string>

struct EnigmaMessage {
    std::string areaTag;
    std::string to;
    std::string from;
    std::string subject;
    std::string body;       // UTF-8
    std::string cp437Body;  // the same text, for the message's id
    std::time_t when = 0;
    // Empty: the id ENiGMA½ itself would give (moved on a second when
    // taken). Set: this id, which the database holds at most once.
    std::string uuid;
};

enum class EnigmaInsert { Added, AlreadyThere, Failed };

// Waits up to this long for ENiGMA½ to let go of the database.
inline constexpr int kEnigmaBusyMilliseconds = 30000;

// Whether msgform could write to it: it opens for writing and holds the
// message tables. Changes nothing.
bool CheckEnigmaDatabase(const std::string& databasePath, std::string& error);

// Failed with `error` when the file is no ENiGMA½ message database or the
// insert failed; the database is then as it was. AlreadyThere: a message
// holds the given `uuid`, and nothing was added.
EnigmaInsert InsertEnigmaMessage(const std::string& databasePath, const EnigmaMessage& message,
                         std::string& error, int busyMilliseconds = kEnigmaBusyMilliseconds);
