/*
 * Loads SQLite at run time and hands out a table of its functions. LoadSqlite opens the library,
 * ResolveAll fills the table by name, and success is remembered in statics so that later calls
 * return the same pointer. A failed load is not remembered: the next call tries again.
 */
#include "msgform/sqlite_library.h"

#include <dlfcn.h>

namespace {

// The run-time library's name, as the system's package installs it.
constexpr char kLibraryName[] = "libsqlite3.so.0";

template <typename Function>
bool Resolve(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
}

// Every lookup runs while the array is built, so `lib` is filled before the loop, which reports
// the first name not found.
bool ResolveAll(void* handle, SqliteLibrary& lib, std::string& missing) {
    const struct {
        const char* name;
        bool found;
    } symbols[] = {
        {"sqlite3_open_v2", Resolve(handle, "sqlite3_open_v2", lib.open_v2)},
        {"sqlite3_close", Resolve(handle, "sqlite3_close", lib.close)},
        {"sqlite3_errmsg", Resolve(handle, "sqlite3_errmsg", lib.errmsg)},
        {"sqlite3_exec", Resolve(handle, "sqlite3_exec", lib.exec)},
        {"sqlite3_busy_timeout", Resolve(handle, "sqlite3_busy_timeout", lib.busy_timeout)},
        {"sqlite3_prepare_v2", Resolve(handle, "sqlite3_prepare_v2", lib.prepare_v2)},
        {"sqlite3_bind_text", Resolve(handle, "sqlite3_bind_text", lib.bind_text)},
        {"sqlite3_step", Resolve(handle, "sqlite3_step", lib.step)},
        {"sqlite3_finalize", Resolve(handle, "sqlite3_finalize", lib.finalize)},
    };
    for (const auto& symbol : symbols)
        if (!symbol.found) {
            missing = symbol.name;
            return false;
        }
    return true;
}

}  // namespace

const SqliteLibrary* LoadSqlite(std::string& error) {
    static SqliteLibrary library;
    static bool loaded = false;
    if (loaded) return &library;
    void* handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        error = std::string("SQLite is not installed (") + (why ? why : kLibraryName) + ")";
        return nullptr;
    }
    std::string missing;
    if (!ResolveAll(handle, library, missing)) {
        error = std::string(kLibraryName) + " lacks " + missing;
        // `library` may hold pointers into the closed handle now; `loaded` stays false, so they
        // are not handed out.
        dlclose(handle);
        return nullptr;
    }
    // The handle stays open from here on, since the table points into it.
    loaded = true;
    return &library;
}
