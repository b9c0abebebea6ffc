// The sysop's terminal: where the local page is drawn and the local
// keyboard is read. Chosen by NORVX_CONSOLE (a device, or "none"), else the
// door's own terminal, or the controlling terminal when the caller's line
// is standard input/output. A terminal that is not shown to be another one
// than the caller's line is no console: the caller must never reach the
// sysop's keys or see his page.
#pragma once
#include <string>
#include <string_view>

enum class ConsoleChoice { OwnTerminal, ControllingTerminal };

// Opens the sysop's terminal in raw mode (or none) and installs the
// handlers that restore its modes on every way out. Safe to call twice.
void ConsoleOpen(ConsoleChoice choice);
// Puts the terminal's modes back (also done at exit and on signals). The
// cursor goes below the page, or stays where the page has it with
// `keepCursor` (a program that ends on a cleared or half-filled screen).
void ConsoleClose(bool keepCursor = false);
bool ConsolePresent();
// True once after the terminal was opened or given back by a shell: what it
// shows is unknown, so whoever draws on it draws it all again.
bool ConsoleTakeFresh();
int ConsoleOutputFd();   // -1 when none
int ConsoleInputFd();    // -1 when none

// Next local key ("" when none waiting; two bytes for an extended key).
// Never blocks.
std::string ConsoleReadKey();
// True when a key is ready or an escape sequence is being completed.
bool ConsoleKeyWaiting();

// The terminal in its normal mode for the sysop's shell, and back.
void ConsoleSuspend();
void ConsoleResume();

// Writes to the sysop's terminal, all of it (nothing without one).
void ConsoleWrite(std::string_view bytes);

// A key is ready now (injected, or decoded and waiting).
bool ConsoleKeyReady();
// For the wait: takes in what the terminal has, and tells whether keys
// arrived since the last call. Keys that nobody reads wake the wait once,
// not on every pass (a remote session's loop reads only the caller's line).
bool ConsoleTakeKeyNews();
// Milliseconds until a pending lone Escape becomes the Escape key, or -1.
int ConsoleEscapeWaitLeftMs();
// The terminal's input side hung up or failed: stop reading it.
void ConsoleInputLost();
// The wait has just seen nothing on the terminal: the next read need not ask.
void ConsoleNoteQuiet(bool quiet);
// Called as the caller's line opens on `lineFd`: when that is the sysop's
// terminal too, the console is given up (modes back, no page, no keys), so
// that the caller never reaches the sysop's keys.
void ConsoleSeparateFrom(int lineFd);

// Test stand-in: keys to hand out before the real keyboard.
void ConsoleInjectKeys(const std::string& keys);
