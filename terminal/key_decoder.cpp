#include "terminal/key_decoder.h"

#include <cstdlib>

#include "platform/cp437.h"

namespace {

constexpr size_t MaxSequence = 32;  // longer is garbage, not a key
constexpr uint8_t Esc = 27;

// PC scan codes that the named header leaves out.
constexpr uint8_t ScanCenter = 0x4C, ScanShiftTab = 0x0F, ScanF11 = 0x85, ScanF12 = 0x86,
    ScanCtrlUp = 0x8D, ScanCtrlDown = 0x91, ScanCtrlPgUp = 0x84, ScanCtrlPgDn = 0x76,
    ScanCtrlIns = 0x92, ScanCtrlDel = 0x93, ScanCtrlAt = 0x03;

void Extended(std::string& keys, uint8_t scan) {
    keys += '\0';
    keys += char(scan);
}

// xterm's modifier parameter: 2 shift, 3 alt, 5 ctrl (plus combinations).
enum Modifier { Plain, Shift, Alt, Ctrl };

Modifier ModifierOf(int param) {
    if (param <= 1) return Plain;
    int bits = param - 1;
    if (bits & 4) return Ctrl;
    if (bits & 2) return Alt;
    return Shift;
}

// F1..F10 and their shifted, ctrl and alt forms as the PC numbers them.
uint8_t FunctionKey(int n, Modifier mod) {
    if (n == 11) return ScanF11;
    if (n == 12) return ScanF12;
    switch (mod) {
    case Shift: return uint8_t(0x54 + n - 1);
    case Ctrl: return uint8_t(0x5E + n - 1);
    case Alt: return uint8_t(0x68 + n - 1);
    default: return uint8_t(Scan::F1 + n - 1);
    }
}

// Cursor keys named by a final letter (CSI or SS3); 0 when unknown.
uint8_t LetterKey(char final, Modifier mod) {
    bool ctrl = mod == Ctrl;
    switch (final) {
    case 'A': return ctrl ? ScanCtrlUp : Scan::Up;
    case 'B': return ctrl ? ScanCtrlDown : Scan::Down;
    case 'C': return ctrl ? Scan::CtrlRight : Scan::Right;
    case 'D': return ctrl ? Scan::CtrlLeft : Scan::Left;
    case 'H': return ctrl ? Scan::CtrlHome : Scan::Home;
    case 'F': return ctrl ? Scan::CtrlEnd : Scan::End;
    case 'E': case 'G': return ScanCenter;
    case 'P': return FunctionKey(1, mod);
    case 'Q': return FunctionKey(2, mod);
    case 'R': return FunctionKey(3, mod);
    case 'S': return FunctionKey(4, mod);
    case 'Z': return ScanShiftTab;
    default: return 0;
    }
}

// ESC[n~ forms of xterm, tmux, screen and the Linux console.
uint8_t TildeKey(int n, Modifier mod) {
    bool ctrl = mod == Ctrl;
    switch (n) {
    case 1: case 7: return ctrl ? Scan::CtrlHome : Scan::Home;
    case 4: case 8: return ctrl ? Scan::CtrlEnd : Scan::End;
    case 2: return ctrl ? ScanCtrlIns : Scan::Ins;
    case 3: return ctrl ? ScanCtrlDel : Scan::Del;
    case 5: return ctrl ? ScanCtrlPgUp : Scan::PgUp;
    case 6: return ctrl ? ScanCtrlPgDn : Scan::PgDn;
    case 11: case 12: case 13: case 14: case 15: return FunctionKey(n - 10, mod);
    case 17: case 18: case 19: case 20: case 21: return FunctionKey(n - 11, mod);
    case 23: return ScanF11;
    case 24: return ScanF12;
    default: return 0;
    }
}

void Params(const std::string& text, int& first, int& second) {
    first = second = 0;
    size_t semi = text.find(';');
    first = std::atoi(text.substr(0, semi).c_str());
    if (semi != std::string::npos) second = std::atoi(text.c_str() + semi + 1);
}

enum Progress { Incomplete, Done };

// Looks at the pending sequence after its latest byte. Done means it was
// used up: decoded into `keys` or dropped as unknown.
Progress Examine(KeyDecoder& dec, std::string& keys) {
    const std::string& s = dec.pending;
    if (s.size() < 2) return Incomplete;
    char second = s[1];
    if (second != '[' && second != 'O') {
        if (second == 'n' || second == 'N') Extended(keys, Scan::AltN);
        else if (second == 'x' || second == 'X') Extended(keys, Scan::AltX);
        return Done;  // other Alt keys mean nothing here
    }
    if (s.size() < 3) return Incomplete;
    if (second == '[' && s[2] == '[') {  // Linux console F1-F5: ESC[[A..ESC[[E
        if (s.size() < 4) return Incomplete;
        if (s[3] >= 'A' && s[3] <= 'E') Extended(keys, uint8_t(Scan::F1 + s[3] - 'A'));
        return Done;
    }
    char last = s.back();
    if (last >= 0x20 && last <= 0x3F) {
        if (s.size() < MaxSequence) return Incomplete;
        dec.skipping = true;
        return Done;
    }
    std::string params = s.substr(2, s.size() - 3);
    for (char c : params)
        if (!((c >= '0' && c <= '9') || c == ';')) return Done;  // private or odd forms
    int first, mod;
    Params(params, first, mod);
    uint8_t scan = 0;
    if (last == '~' && second == '[') scan = TildeKey(first, ModifierOf(mod));
    else if (params.find(';') != std::string::npos) scan = LetterKey(last, ModifierOf(mod));
    else scan = LetterKey(last, ModifierOf(first));  // ESC O5D style, or plain
    if (scan) Extended(keys, scan);
    return Done;
}

// Bytes a UTF-8 lead byte announces after itself, 0 for any other byte.
size_t Utf8Followers(uint8_t byte) {
    if (byte >= 0xC2 && byte <= 0xDF) return 1;
    if (byte >= 0xE0 && byte <= 0xEF) return 2;
    if (byte >= 0xF0 && byte <= 0xF4) return 3;
    return 0;
}

char32_t Utf8Value(const std::string& s) {
    char32_t u = uint8_t(s[0]) & (0x7F >> s.size());
    for (size_t i = 1; i < s.size(); ++i) u = (u << 6) | (uint8_t(s[i]) & 0x3F);
    return u;
}

// Takes a byte into an unfinished UTF-8 character; false when the byte
// does not continue it (the bytes so far then stay themselves).
bool Utf8Continue(KeyDecoder& dec, uint8_t byte, std::string& keys) {
    if ((byte & 0xC0) != 0x80) {
        keys += dec.utf8;
        dec.utf8.clear();
        return false;
    }
    dec.utf8 += char(byte);
    if (dec.utf8.size() == Utf8Followers(uint8_t(dec.utf8[0])) + 1) {
        int ch = Cp437FromUnicode(Utf8Value(dec.utf8));
        if (ch >= 0) keys += char(ch);
        dec.utf8.clear();
    }
    return true;
}

void FeedByte(KeyDecoder& dec, uint8_t byte, std::string& keys) {
    if (!dec.utf8.empty() && Utf8Continue(dec, byte, keys)) return;
    if (dec.skipping) {
        if (byte >= 0x20 && byte <= 0x3F) return;
        dec.skipping = false;
        if (byte >= 0x40 && byte <= 0x7E) return;  // its final byte
    }
    if (dec.pending.empty()) {
        if (byte == Esc) dec.pending = char(Esc);
        else if (byte == 0) Extended(keys, ScanCtrlAt);
        else if (byte == 0x7F) keys += '\b';  // the Backspace key of Linux terminals
        else if (Utf8Followers(byte)) dec.utf8 = char(byte);
        else keys += char(byte);
        return;
    }
    bool started = dec.pending.size() >= 2;
    if (byte == Esc || byte < 0x20) {
        // Not part of a sequence: a lone Escape is the Escape key, the rest is dropped.
        if (!started) keys += char(Esc);
        dec.pending.clear();
        FeedByte(dec, byte, keys);
        return;
    }
    dec.pending += char(byte);
    if (Examine(dec, keys) == Done) dec.pending.clear();
}

}  // namespace

void KeyDecoderFeed(KeyDecoder& dec, std::string_view bytes, std::string& keys) {
    for (char c : bytes) FeedByte(dec, uint8_t(c), keys);
}

bool KeyDecoderPending(const KeyDecoder& dec) {
    return !dec.pending.empty() || !dec.utf8.empty();
}

void KeyDecoderTimeout(KeyDecoder& dec, std::string& keys) {
    keys += dec.utf8;
    dec.utf8.clear();
    if (dec.pending.size() == 1) keys += char(Esc);
    dec.pending.clear();
    dec.skipping = false;
}
