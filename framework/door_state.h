// The framework's own session state: one instance for the whole process.
#pragma once
#include <cstdint>
#include <string>

struct DoorStateRecord {
    bool LocalMode = false;       // no serial line
    bool FossilMode = false;      // the line is the host's stdin/stdout
    int16_t IrqNumber = 0;
    int16_t FossilStatus = 0;
    bool AnsiEnabled = false;     // the caller's terminal takes ANSI
    int16_t CursorRow = 1, CursorCol = 1;
    int32_t LastActivity = 0;     // seconds of the day of the last key
    int16_t DoorStartMinute = 0;
    int16_t TimeAdjust = 0;
    int16_t KeyboardTimeout = 0;
    bool HighAsciiAllowed = false;
    bool InChat = false;
    bool NoNewlineOnce = false;
    bool MarkupOff = false;
    bool HelpShown = false;
    bool CommandLineLocal = false; // "LOCAL" on the command line
    // The key PollKey took last was Enter alone, and no field has begun
    // since: a line end on the last row then sends the caller no extra one.
    bool LastKeyWasEnter = false;
    std::string BbsName;
    std::string CommandLine;      // upper-cased, as OpenDoor read it
};

extern DoorStateRecord DoorState;
// The keys taken: PollKey's key, the line a field is editing, then its text.
extern std::string KeyBuffer;
extern std::string DoorTitle;
extern std::string DoorVersion;   // carries its own leading blank

// The four constants OpenDoor prepares.
inline const std::string CrLf = "\r\n";
constexpr char EscChar = 27, BlankChar = ' ', BackspaceChar = 8;
