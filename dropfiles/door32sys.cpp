#include "dropfiles/door32sys.h"

#include <strings.h>

#include <algorithm>
#include <cstdint>

#include "dropfiles/textdrop.h"
#include "platform/text.h"

namespace {

constexpr int16_t EmulationAscii = 0, EmulationAvatar = 2;
constexpr char kWwivSoftware[] = "WWIV";
constexpr int32_t kSecondsPerMinute = 60;

// Numbers start at 1, as in the file; 0 would pass the test and index before the first line.
std::string LineOf(const std::vector<std::string>& lines, size_t number) {
    return number <= lines.size() ? TrimmedLine(lines[number - 1]) : std::string();
}

Door32CommType CommTypeOf(const std::string& text) {
    switch (NumberOf16(text)) {
    case 1: return Door32CommType::Serial;
    case 2: return Door32CommType::Telnet;
    default: return Door32CommType::Local;  // 0, or a kind no host writes
    }
}

// The name must end after WWIV or go on with a space, so "wwiv 5" matches and "WWIVX" does not.
bool WrittenByWwiv(const std::string& software) {
    const size_t n = sizeof kWwivSoftware - 1;
    return strncasecmp(software.c_str(), kWwivSoftware, n) == 0 &&
           (software.size() == n || software[n] == ' ');
}

// WWIV writes the time left as seconds, where the others write minutes:
// its 60 minutes come as 3600.
int16_t MinutesLeftOf(const std::string& text, const std::string& software) {
    if (!WrittenByWwiv(software)) return NumberOf16(text);
    // Whole minutes only: 119 seconds give 1. The sum stays in 32 bits until it is clamped, since
    // 3600000 seconds are 60000 minutes, which the cast alone would turn negative; the clamp gives
    // 32767.
    const int32_t minutes = NumberOf32(text) / kSecondsPerMinute;
    return static_cast<int16_t>(std::clamp<int32_t>(minutes, INT16_MIN, INT16_MAX));
}

const char* GraphicsNameOf(int16_t emulation) {
    switch (emulation) {
    case 0: return "ASCII";
    case 1: return "ANSI";
    case 2: return "AVATAR";
    case 3: return "RIP";
    case 4: return "MAXGFX";
    default: return "";
    }
}

// A local line ignores the baud text for both speeds and keeps it only in BaudText. A remote line
// that says LOCAL gets speed "0", because LOCAL as a speed marks a local log-on.
void TakeLine(const Door32CommType type, const std::string& baud, SessionInfoRecord& s) {
    s.BaudText = baud;
    if (type == Door32CommType::Local) {
        s.ComPort = 0;
        s.ComPortText = "COM0:";
        s.ConnectSpeed = s.PortSpeed = "LOCAL";
        return;
    }
    // The comm type decides: a remote caller is never a local log-on.
    s.ConnectSpeed = baud == "LOCAL" ? std::string("0") : baud;
    s.PortSpeed = s.ConnectSpeed;
    s.ComPort = 1;
    s.ComPortText = type == Door32CommType::Telnet ? "TELNET" : "COM1:";
}

void TakeEmulation(const std::string& text, SessionInfoRecord& s, Door32Line& line) {
    const int16_t emulation = NumberOf16(text);
    s.GraphicsText = GraphicsNameOf(emulation);
    // A number outside 0 to 4 has no name, so the line's own text is kept in upper case; colour
    // stays off for it.
    if (s.GraphicsText.empty()) s.GraphicsText = UpperCase(text);
    s.ColorWanted = emulation > EmulationAscii && emulation <= 4;
    // Avatar terminals need not take ANSI: the terminal test decides there.
    line.ansiEnabled = s.ColorWanted && emulation != EmulationAvatar;
}

}  // namespace

Door32Line ParseDoor32Sys(const std::vector<std::string>& lines, SessionInfoRecord& s) {
    Door32Line line;
    line.type = CommTypeOf(LineOf(lines, 1));
    const int32_t handle = NumberOf32(LineOf(lines, 2));
    line.handle = line.type == Door32CommType::Local || handle < 0 ? -1 : handle;
    line.bbsSoftware = LineOf(lines, 4);

    TakeLine(line.type, LineOf(lines, 3), s);
    s.UserRecord = NumberOf16(LineOf(lines, 5));
    s.FullName = LineOf(lines, 6);
    s.AliasName = LineOf(lines, 7);
    // Boards without real names leave line 6 empty; the alias is the name then.
    if (s.FullName.empty()) s.FullName = s.AliasName;
    s.SecurityLevel = NumberOf32(LineOf(lines, 8));
    s.MinutesAtEntry = MinutesLeftOf(LineOf(lines, 9), line.bbsSoftware);
    TakeEmulation(LineOf(lines, 10), s, line);
    s.Node = NumberOf16(LineOf(lines, 11));
    if (s.Node < 1) s.Node = 1;

    // None of the eleven lines gives a call count or a last call date, so these fields get fixed
    // values.
    s.TimesOn = 1;
    s.LastCallDate = "01-01-80";
    s.LocalDisplay = true;
    s.DropFileKind = Door32SysKind;
    return line;
}
