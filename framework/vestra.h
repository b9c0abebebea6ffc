// The door framework: start-up, console I/O, field input, status line and
// session end. Everything a door needs comes in through this header.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "framework/door_state.h"
#include "framework/display.h"
#include "framework/boxit.h"
#include "framework/clreol.h"
#include "framework/scrsave.h"
#include "dropfiles/drop_file_path.h"
#include "dropfiles/session.h"
#include "platform/error_codes.h"
#include "platform/file_result.h"

// --- start-up ---
void OpenDoor(int argc, char** argv);
void DetectTerminal();
// The same, with `meanwhile` run once while the caller's terminal answers
// (right after the query leaves; at once for a local session), so the
// door's own start-up work hides in the line's round trip.
void DetectTerminal(void (*meanwhile)());
// `drawAhead` draws the first screen while the terminal answers, as for an
// ANSI terminal, and says whether it drew. True when that screen stands
// (the terminal answered): it leaves once the door keeps it
// (LineOutputKeep), with the next flush; otherwise it never leaves.
struct TerminalWait {
    void (*meanwhile)() = nullptr;
    bool (*drawAhead)() = nullptr;
};
bool DetectTerminal(const TerminalWait& wait);
// The configuration file stays open after OpenDoor, positioned after the
// framework's lines, for the door's own items.
bool ConfigReadLine(std::string& line);
void ConfigClose();

// What OpenDoor reads from the command line (the text after the program
// name, arguments joined by one blank).
struct CommandLineOptions {
    std::string Upper;       // leading blanks removed, upper-cased
    std::string FirstWord;   // configuration file name, as typed
    bool Local = false;      // "LOCAL" anywhere
    bool Fossil = false;     // "/FD" anywhere
    int16_t IrqNumber = 0;
    std::string DropFile;    // /DROP:path, in place of configuration line 1
    std::string Node;        // /NODE:n, what %PCBNODE% and %WCNODEID% give
};
std::string JoinArguments(int argc, char** argv);
CommandLineOptions ReadCommandLine(const std::string& tail);
// The words of argv after the program name: /DROP: and /NODE: are taken
// out first, so a path in them never reads as LOCAL or /FD; the rest is
// read by ReadCommandLine.
CommandLineOptions ReadCommandWords(const std::vector<std::string>& words);
// "" when the words make a command line the door can start from, else what
// is wrong with them (an unknown option, a node that is not a number).
std::string CommandLineProblem(const std::vector<std::string>& words);
// BASIC's VAL for an integer field: leading blanks, a sign, digits.
int16_t ValueOf16(const std::string& text);

// --- console I/O ---
void PollKey();
// One key from the caller's line: a character, or a whole terminal key
// sequence (ESC [ ... or ESC O x) as one key; "" when nothing waits.
// Carrier is checked first; FOSSIL mode drops "*".
std::string ReadCallerKey();
// The sysop's next key on the local keyboard ("" when none waits; two bytes,
// 0 and the scan code, for an extended key).
std::string ReadLocalKey();
// Blocks until a key waits on either side or `ms` pass.
void WaitForAnyKey(int ms);
[[noreturn]] void HandleCarrierLoss();
void WaitSeconds(int16_t seconds);
int16_t FileExists(const std::string& name);
int32_t SecondsOfDay();

// --- field input ---
// What a field gives back: the text typed (also left in KeyBuffer), or that
// its time ran out with nothing taken. A typed "-1" is text like any other.
// The sysop's Escape in a chat comes back as the text "\x1b", which no
// caller can type into a field.
struct FieldAnswer {
    std::string text;
    bool timedOut = false;
};
FieldAnswer InputField(int16_t maxLength, int32_t timeout, int16_t echoFg,
                int16_t echoBg, int16_t autoEnter, const std::string& prompt,
                int16_t promptFg, int16_t promptBg, int16_t row, int16_t column,
                int16_t echo);
void CheckTime(int32_t& lastActivity);
void PressEnter();
// A key as the keyboard gave it (one byte, or 0 + scan code) as one code:
// the first byte low, the second high.
uint16_t KeyCode(const std::string& key);
// Seconds from one second of the day to another: on across midnight, none
// while the clock has been set back.
int32_t SecondsBetween(int32_t from, int32_t to);
// "Keyboard timeout after 5.0 minutes . . ." for a time-out in seconds.
std::string KeyboardTimeoutText(int16_t timeoutSeconds);

// --- status line and sysop keys ---
// Shows or blanks the sysop's page; the sysop's terminal follows.
void SetLocalDisplay(bool shown);
void DrawStatusLine();
void DrawStatusHelp();
// The caller's time accounts at a minute of the day (hour*60 + minute).
void UpdateTimeAccounts(int16_t nowMinute);
// TimesOn as the status line shows it.
std::string TimesOnText(int16_t timesOn);
// Serves one sysop key code (scan code * 256 for extended keys); returns
// true when the key was a sysop key.
bool HandleSysopKey(uint16_t keyCode);

// --- session end and errors ---
[[noreturn]] void CloseDoor(const std::string& mode);
[[noreturn]] void ReportError(int16_t code, int16_t location);
// Ends the process after putting the terminal and line back.
[[noreturn]] void EndProgram(int exitCode);

// The error trap: a module names the location it is at; a run-time failure
// reaches ReportError with the table's code for it.
void SetErrorLocation(int16_t location);
int16_t ErrorCodeFromErrno(int err);
[[noreturn]] void RaiseError(int16_t code);
[[noreturn]] void RaiseErrno(int err);
int16_t CurrentErrorLocation();
// What the sysop needs to mend the next reported error: the file it is
// about and the system's words. VESTRA.ERR keeps its one fixed line; the
// detail goes to the door's log hook and to standard error when that is
// not the caller's line.
void SetErrorDetail(const std::string& detail);
[[noreturn]] void RaiseErrorAbout(int16_t code, const std::string& detail);
// `what` + ": " + the cause in FileErrorText's words.
[[noreturn]] void RaiseFileErrorAbout(const FileResult& result, const std::string& what);
// "error 53 (File not found) at location 30: <detail>"
std::string ErrorDetailLine(int16_t code, int16_t location, const std::string& detail);
// Called by ReportError with the detail line, before the program ends.
using ErrorLogHook = void (*)(const std::string& line);
void SetErrorLogHook(ErrorLogHook hook);
// A trapped error the door went on from: CloseDoor records it in VESTRA.ERR.
void NoteTrappedError(int16_t code, int16_t location);
void ClearTrappedError();

// The pieces of the session end.
const char* ErrorText(int16_t code);
// A number as BASIC prints it: sign or blank, digits, trailing blank.
std::string PrintedNumber(int32_t value);
// A number as BASIC's STR$ gives it: sign or blank, digits.
std::string StrNumber(int32_t value);
// The VESTRA.ERR line without its CR LF; date MM-DD-YYYY, time HH:MM:SS.
std::string ErrorFileLine(int16_t code, int16_t location, bool closeDoorForm,
                          const std::string& date, const std::string& time);
// Blanks before a goodbye line on a plain terminal.
int16_t GoodbyeBlanks(const std::string& countedText);
