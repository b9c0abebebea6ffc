// Terminal modes that must be put back on every way out of the program:
// normal exit, error end and the terminating signals. Used by the sysop's
// console and the serial lines; the restore is async-signal-safe.
#pragma once
#include <termios.h>

// Remembers the modes to put back on `fd` (a few slots; later calls for
// the same fd replace the earlier ones).
void ModesRemember(int fd, const termios& saved);
void ModesForget(int fd);
// Puts every remembered terminal back. Async-signal-safe.
void ModesRestoreAll();
// The sysop's terminal, which also gets its colours and cursor back.
void ModesSetConsoleOut(int fd);

// Installs the atexit hook and the handlers of SIGTERM, SIGINT, SIGQUIT,
// SIGABRT, SIGHUP and the crash signals once. SIGHUP while the carrier is watched is a
// hang-up of the caller's line: the event is raised and the program goes
// on to its orderly end; otherwise the signals end the program as usual,
// after the modes are restored.
void ModesInstallHandlers();

// Raw mode as this layer uses it: no echo, no line editing, no
// translation, no signals from keys, speed left as it is.
void ModesMakeRaw(termios& t);
