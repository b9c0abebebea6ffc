// The framework's lowest layer: keys from the line or the local keyboard,
// pauses, and two DOS helpers.
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include "dropfiles/session.h"
#include "framework/carrier.h"
#include "framework/vestra.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/serial.h"
#include "platform/wait.h"
#include "terminal/console_keys.h"
#include "terminal/input_wait.h"
#include "terminal/line_output.h"
#include "terminal/local_screen.h"
#include "terminal/renderer.h"

namespace {

constexpr int TicksPerSecond = 18;
constexpr double MsPerTick = 1000.0 / 18.2065;
constexpr size_t LongestFileName = 79;

// An arrow or function key comes as several bytes: taken one by one, the
// bytes after the Escape would be read as keys of their own.
constexpr int SequenceWaitMs = 30;
constexpr size_t LongestSequence = 32;
constexpr char Csi = '[', Ss3 = 'O';

// A byte read after an Escape that starts no sequence: the next key.
int PutBack = 0;

int LineByte() {
    const int code = PutBack != 0 ? PutBack : SerialReadChar();
    PutBack = 0;
    return code;
}

int NextSequenceByte() {
    int code = LineByte();
    if (code == 0 && WaitForLineInput(SequenceWaitMs)) code = SerialReadChar();
    return code;
}

bool FinalByte(int code) { return code >= 0x40 && code <= 0x7E; }

// ESC [ row ; column R: a terminal's answer to the ANSI query, late (after
// the query's wait) or a second one (the query is asked twice). No key
// looks like it, and taken as one it would pass the title unpressed.
bool IsCursorReport(const std::string& key) {
    if (key.size() < 6 || key[1] != Csi || key.back() != 'R') return false;
    const std::string numbers = key.substr(2, key.size() - 3);
    const size_t separator = numbers.find(';');
    if (separator == 0 || separator == std::string::npos || separator + 1 == numbers.size())
        return false;
    return numbers.find_first_not_of("0123456789;") == std::string::npos &&
           numbers.find(';', separator + 1) == std::string::npos;
}

void TakeSequenceRest(std::string& key) {
    const int introducer = NextSequenceByte();
    if (introducer != Csi && introducer != Ss3) {
        PutBack = introducer;
        return;
    }
    key += static_cast<char>(introducer);
    while (key.size() < LongestSequence) {
        const int code = NextSequenceByte();
        if (code == 0) return;
        key += static_cast<char>(code);
        if (introducer == Ss3 || FinalByte(code)) return;
    }
}

}  // namespace

std::string ReadCallerKey() {
    CheckCarrierLost();
    CheckCarrierEvent();
    const int code = LineByte();
    if (code == 0) return "";
    if (DoorState.FossilMode && code == '*') return "";
    std::string key(1, static_cast<char>(code));
    if (code == EscChar) TakeSequenceRest(key);
    return IsCursorReport(key) ? "" : key;
}

std::string ReadLocalKey() { return ConsoleReadKey(); }

void WaitForAnyKey(int ms) { WaitForInput(ms); }

void PollKey() {
    SetErrorLocation(0);
    KeyBuffer.clear();
    KeyBuffer = DoorState.LocalMode ? ConsoleReadKey() : ReadCallerKey();
    DoorState.LastKeyWasEnter = KeyBuffer == "\r";
}

void WaitSeconds(int16_t seconds) {
    if (seconds <= 0) return;
    LineOutputFlush();
    RenderFlush();
    const uint32_t total = static_cast<uint32_t>(seconds) * TicksPerSecond;
    const uint32_t start = ClockTicks();
    for (;;) {
        const uint32_t passed = ClockTicks() - start;
        if (passed >= total) return;
        int ms = static_cast<int>((total - passed) * MsPerTick);
        SleepMilliseconds(std::clamp(ms, 1, 1000));
    }
}

int16_t FileExists(const std::string& name) {
    std::string dosName = name.substr(0, name.find('\0'));
    if (dosName.size() > LongestFileName) dosName.resize(LongestFileName);
    if (dosName.empty()) return 0;
    const std::string path = ResolvePath(dosName);
    // Only plain files: opening a FIFO or a line device could hang the door,
    // and one swapped in after the look is caught by the fstat.
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(path, ignored)) return 0;
    const UniqueFd file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    struct stat st;
    return file.Valid() && fstat(file.Get(), &st) == 0 && S_ISREG(st.st_mode) ? -1 : 0;
}

int32_t SecondsOfDay() {
    const ClockTime now = ClockNow();
    return now.hour * 3600 + now.minute * 60 + now.second;
}
