/*
 * Adds one message row to an existing SQLite message database, or reports that its id is already
 * there. The insert opens the file, looks for the expected tables, takes the write lock, and then
 * looks for the id and writes inside that one transaction. Small owner structs close the handle
 * and the statements on every return. Statements live only inside the helpers, so they are
 * finalized before the handle closes.
 */
#include "msgform/enigma_database.h"

#include <sqlite3.h>

#include "msgform/enigma_target.h"

namespace {

// Two reminders alike in text and second would share an id; the later one
// moves on a second, as a message written a second later would.
constexpr int kIdAttempts = 10;

// SQLite can hand back a handle even when opening fails; it carries the error text and must still
// be closed.
struct Database {
    sqlite3* db = nullptr;
    ~Database() {
        if (db) sqlite3_close(db);
    }
};

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

std::string Said(sqlite3* db, const std::string& what) {
    return what + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
}

bool Exec(sqlite3* db, const char* sql, std::string& error) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    error = Said(db, sql);
    return false;
}

// Opening does not yet read the file, so a file that is no database first shows here, when the
// prepare fails. Both tables must be there: one alone gives a count of 1 and false.
bool HasMessageTable(sqlite3* db) {
    Statement s;
    const char* sql =
        "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name IN ('message', 'message_fts')";
    if (sqlite3_prepare_v2(db, sql, -1, &s.stmt, nullptr) != SQLITE_OK) return false;
    int tables = 0;
    while (sqlite3_step(s.stmt) == SQLITE_ROW) ++tables;
    return tables == 2;
}

// SQLITE_TRANSIENT makes SQLite copy the text, which Insert needs because it binds temporaries
// that are gone before the step. The size is passed, so the text is not cut at a zero byte.
void Bind(sqlite3_stmt* stmt, int index, const std::string& text) {
    sqlite3_bind_text(stmt, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

bool HasUuid(sqlite3* db, const std::string& uuid) {
    Statement s;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM message WHERE message_uuid = ?", -1, &s.stmt,
                        nullptr) != SQLITE_OK)
        return false;
    Bind(s.stmt, 1, uuid);
    return sqlite3_step(s.stmt) == SQLITE_ROW;
}

// SQLITE_CONSTRAINT when the id is taken.
int Insert(sqlite3* db, const EnigmaMessage& m, std::time_t when) {
    Statement s;
    const char* sql =
        "INSERT INTO message (area_tag, message_uuid, reply_to_message_id, to_user_name, "
        "from_user_name, subject, message, modified_timestamp) VALUES (?, ?, NULL, ?, ?, ?, ?, ?)";
    if (sqlite3_prepare_v2(db, sql, -1, &s.stmt, nullptr) != SQLITE_OK) return SQLITE_ERROR;
    Bind(s.stmt, 1, m.areaTag);
    // A computed id depends on `when`, so a later attempt gets a new id along with its new
    // timestamp.
    Bind(s.stmt, 2, m.uuid.empty() ? EnigmaMessageUuid(m.areaTag, when, m.subject, m.cp437Body) : m.uuid);
    Bind(s.stmt, 3, m.to);
    Bind(s.stmt, 4, m.from);
    Bind(s.stmt, 5, m.subject);
    Bind(s.stmt, 6, m.body);
    Bind(s.stmt, 7, EnigmaTimestamp(when));
    int rc = sqlite3_step(s.stmt);
    // The low byte is the primary code, so an extended constraint code still compares equal to
    // SQLITE_CONSTRAINT.
    return rc == SQLITE_DONE ? SQLITE_OK : (rc & 0xff);
}

}  // namespace

bool CheckEnigmaDatabase(const std::string& databasePath, std::string& error) {
    Database d;
    if (sqlite3_open_v2(databasePath.c_str(), &d.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        error = Said(d.db, "cannot open " + databasePath);
        return false;
    }
    if (HasMessageTable(d.db)) return true;
    error = databasePath + " is no ENiGMA message database";
    return false;
}

EnigmaInsert InsertEnigmaMessage(const std::string& databasePath, const EnigmaMessage& message,
                                 std::string& error, int busyMilliseconds) {
    Database d;
    // Never create one: a wrong path must not leave an empty database behind.
    if (sqlite3_open_v2(databasePath.c_str(), &d.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        error = Said(d.db, "cannot open " + databasePath);
        return EnigmaInsert::Failed;
    }
    // Set before the first read, so the table check and BEGIN IMMEDIATE both wait for a lock.
    sqlite3_busy_timeout(d.db, busyMilliseconds);
    if (!HasMessageTable(d.db)) {
        error = databasePath + " is no ENiGMA message database";
        return EnigmaInsert::Failed;
    }
    // Immediate: the look for the id and the insert see one state of the base.
    if (!Exec(d.db, "BEGIN IMMEDIATE", error)) return EnigmaInsert::Failed;
    if (!message.uuid.empty() && HasUuid(d.db, message.uuid)) {
        Exec(d.db, "ROLLBACK", error);
        return EnigmaInsert::AlreadyThere;
    }
    // A given id does not change with the time, so a second attempt would meet the same conflict.
    const int attempts = message.uuid.empty() ? kIdAttempts : 1;
    // Starting at SQLITE_CONSTRAINT lets the loop run its first attempt. With `when` at 1000 the
    // attempts use 1000, 1001 and so on up to 1009, and any other result ends them.
    int rc = SQLITE_CONSTRAINT;
    for (int attempt = 0; attempt < attempts && rc == SQLITE_CONSTRAINT; ++attempt)
        rc = Insert(d.db, message, message.when + attempt);
    if (rc != SQLITE_OK) {
        // The message is read before ROLLBACK, which would replace SQLite's last error.
        error = Said(d.db, "cannot add the message to " + databasePath);
        Exec(d.db, "ROLLBACK", error);
        return EnigmaInsert::Failed;
    }
    // If COMMIT fails, closing the handle rolls back what is still open.
    return Exec(d.db, "COMMIT", error) ? EnigmaInsert::Added : EnigmaInsert::Failed;
}
