// SQLite, loaded when an ENiGMA½ base is first written to: the JAM posts
// that most nights consist of start without it.
#pragma once
#include <sqlite3.h>

#include <string>

struct SqliteLibrary {
    decltype(&sqlite3_open_v2) open_v2;
    decltype(&sqlite3_close) close;
    decltype(&sqlite3_errmsg) errmsg;
    decltype(&sqlite3_exec) exec;
    decltype(&sqlite3_busy_timeout) busy_timeout;
    decltype(&sqlite3_prepare_v2) prepare_v2;
    decltype(&sqlite3_bind_text) bind_text;
    decltype(&sqlite3_step) step;
    decltype(&sqlite3_finalize) finalize;
};

// The library, or null with `error` saying why (not installed, too old).
const SqliteLibrary* LoadSqlite(std::string& error);
