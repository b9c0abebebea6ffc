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
bool ConsoleTakeShownUnknown();
int ConsoleOutputFd();   // -1 when none
int ConsoleInputFd();    // -1 when none

// What the terminal has sent that is not read yet, up to `size` bytes; 0
// when nothing waits. Never blocks.
size_t ConsoleReadBytes(char* buffer, size_t size);
// Changes whenever bytes read before no longer lead on to the next ones
// (the terminal was closed, given up, or back from a shell).
unsigned ConsoleInputGeneration();

// The terminal in its normal mode for the sysop's shell, and back.
void ConsoleSuspend();
void ConsoleResume();

// Writes to the sysop's terminal, all of it (nothing without one).
void ConsoleWrite(std::string_view bytes);

// The terminal's input side hung up or failed: stop reading it.
void ConsoleInputLost();
// The wait has just seen nothing on the terminal: the next read need not ask.
void ConsoleNoteQuiet(bool quiet);
// Called as the caller's line opens on `lineFd`: when that is the sysop's
// terminal too, the console is given up (modes back, no page, no keys), so
// that the caller never reaches the sysop's keys.
void ConsoleSeparateFrom(int lineFd);
