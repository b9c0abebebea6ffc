/*
 * Turns terminal output into actions one byte at a time. AnsiFeed picks a handler by `state`: the
 * bytes of an unfinished sequence gather in `raw` until a final byte lets Dispatch translate them,
 * while text gives its action at once. A sequence that outgrows the limit is released in one
 * piece, after which `handingOut` sends its remaining bytes on singly. AnsiReadWhole is a shortcut
 * for a complete sequence in a buffer and leaves the parser as it was.
 */
#include "terminal/ansi_parser.h"

#include <algorithm>

#include "platform/gcc_warnings.h"

namespace {

// Text has to be 0: a new AnsiParser starts there and AnsiPrintsAsIs compares with the bare
// number.
enum { Text = 0, Escape = 1, Csi = 2, EscapeIntermediate = 3 };
constexpr uint8_t Esc = 27;
// ESC, [ and the parameter bytes held of one sequence; a runaway one is
// handed out beyond it.
constexpr size_t LongestHeld = 66;
constexpr int LargestParameter = 9999;

bool Final(uint8_t byte) { return byte >= 0x40 && byte <= 0x7E; }
bool Parameter(uint8_t byte) { return byte >= 0x20 && byte <= 0x3F; }

// "5;;7" gives 5, -1, 7 and empty text gives a single -1, so `params` never ends up empty and
// Dispatch may read p[0]. The text must hold digits and semicolons only.
void ParseParams(std::string_view text, std::vector<int>& params) {
    params.clear();
    int value = -1;  // -1 = parameter left out
    for (const char c : text) {
        if (c == ';') {
            params.push_back(value);
            value = -1;
        } else {
            // Clamping after each digit keeps the multiplication far from int overflow: 9999 and
            // another 9 make 99999, which becomes 9999 again.
            value = std::min(LargestParameter, std::max(value, 0) * 10 + (c - '0'));
        }
    }
    params.push_back(value);
}

// Zero counts as left out, so ESC[0A moves up one row and ESC[;5H goes to row 1, column 5.
int ParamOr(const std::vector<int>& params, size_t i, int fallback) {
    if (i >= params.size() || params[i] <= 0) return fallback;
    return params[i];
}

void Set(AnsiAction& action, AnsiAction::Kind kind, std::initializer_list<int> values) {
    action.kind = kind;
    action.params.assign(values);
}

// `bytes` is the whole sequence, ESC [ ... final.
void Dispatch(std::string_view bytes, AnsiAction& action) {
    action.bytes.assign(bytes);
    // Stands unless a case below replaces it. `params` means nothing for an Unknown action: the
    // early return leaves an earlier action's values there.
    action.kind = AnsiAction::Unknown;
    // Cuts off ESC, [ and the final byte: ESC[12;5H has 7 bytes and leaves the 4 of "12;5". With
    // fewer than three bytes the length would wrap around.
    const std::string_view paramText = bytes.substr(2, bytes.size() - 3);
    // Private (ESC[?...), intermediate and sub-parameter forms are not modelled.
    for (const char c : paramText)
        if (!(c >= '0' && c <= '9') && c != ';') return;
    std::vector<int>& p = action.params;
    ParseParams(paramText, p);
    const int mode = p[0] < 0 ? 0 : p[0];
    switch (bytes.back()) {
        case 'H':
        // `p` is action.params itself, which Set overwrites; the list is complete before that, so
        // both values are read in time.
        case 'f': Set(action, AnsiAction::CursorTo, {ParamOr(p, 0, 1), ParamOr(p, 1, 1)}); break;
        case 'J': Set(action, AnsiAction::EraseDisplay, {mode}); break;
        case 'K': Set(action, AnsiAction::EraseLine, {mode}); break;
        case 'A': Set(action, AnsiAction::CursorUp, {ParamOr(p, 0, 1)}); break;
        case 'B': Set(action, AnsiAction::CursorDown, {ParamOr(p, 0, 1)}); break;
        case 'C': Set(action, AnsiAction::CursorRight, {ParamOr(p, 0, 1)}); break;
        case 'D': Set(action, AnsiAction::CursorLeft, {ParamOr(p, 0, 1)}); break;
        case 's': Set(action, AnsiAction::SaveCursor, {}); break;
        case 'u': Set(action, AnsiAction::RestoreCursor, {}); break;
        case 'n': action.kind = AnsiAction::StatusQuery; break;
        case 'm':
            // ESC[m becomes the single parameter 0, and ESC[;1m becomes 0, 1.
            for (int& v : p) v = std::max(v, 0);
            action.kind = AnsiAction::Sgr;
            break;
        default: break;
    }
}

// Control bytes that a terminal acts on; every other byte is printed
// (AnsiPrintsAsIs knows the same list).
bool Control(uint8_t byte, AnsiAction& action) {
    AnsiAction::Kind kind;
    switch (byte) {
        case '\r': kind = AnsiAction::CarriageReturn; break;
        case '\n': kind = AnsiAction::LineFeed; break;
        case '\b': kind = AnsiAction::Backspace; break;
        case '\a': kind = AnsiAction::Bell; break;
        case '\f': kind = AnsiAction::FormFeed; break;
        case '\t': kind = AnsiAction::Tab; break;
        default: return false;
    }
    action.kind = kind;
    action.bytes.assign(1, char(byte));
    return true;
}

NORVX_RESTRICT_FALSE_POSITIVE_BEGIN
bool HandOut(AnsiAction& action, std::string_view bytes) {
    action.kind = AnsiAction::Unknown;
    action.bytes.assign(bytes);
    return true;
}
NORVX_RESTRICT_FALSE_POSITIVE_END

// A byte of an escape form (not a CSI) after ESC.
bool EscapeByte(AnsiParser& parser, uint8_t byte, AnsiAction& action) {
    parser.raw += char(byte);
    // After an intermediate byte, as in ESC ( [, the bracket ends the form instead of opening a
    // CSI.
    if (byte == '[' && parser.state == Escape) {
        parser.state = Csi;
        return false;
    }
    if (byte >= 0x20 && byte <= 0x2F && parser.raw.size() < LongestHeld) {
        parser.state = EscapeIntermediate;
        return false;
    }
    // ESC ( B and other ESC forms: whole now (or too long to hold).
    parser.state = byte >= 0x20 && byte <= 0x2F ? EscapeIntermediate : Text;
    // Not being back in Text means an intermediate byte reached the length limit, so the form has
    // yet to end and its next bytes go out singly.
    if (parser.state != Text) parser.handingOut = true;
    return HandOut(action, parser.raw);
}

bool CsiByte(AnsiParser& parser, uint8_t byte, AnsiAction& action) {
    if (Final(byte)) {
        parser.state = Text;
        parser.raw += char(byte);
        Dispatch(parser.raw, action);
        return true;
    }
    if (Parameter(byte)) {
        parser.raw += char(byte);
        // The 67th byte tips it over, and all 67 leave in one action.
        if (parser.raw.size() <= LongestHeld) return false;
        parser.handingOut = true;
        return HandOut(action, parser.raw);
    }
    if (byte < 0x20) return Control(byte, action);  // acted on; the sequence goes on
    parser.state = Text;  // not a sequence byte: the terminal gives up on it
    parser.raw += char(byte);
    return HandOut(action, parser.raw);
}

// Inside a sequence too long to hold: each byte as it comes.
bool HandedOutByte(AnsiParser& parser, uint8_t byte, AnsiAction& action) {
    const char c = char(byte);
    // An ESC does not stop the handing out: an ESC[1m arriving here leaves as four Unknown
    // actions, not as Sgr.
    if (byte == Esc) {
        parser.state = Escape;
    } else if (parser.state == Csi) {
        if (byte < 0x20) {
            if (Control(byte, action)) return true;
        } else if (!Parameter(byte)) {
            parser.state = Text;
        }
    } else if (byte >= 0x20 && byte <= 0x2F) {
        parser.state = EscapeIntermediate;
    } else {
        parser.state = byte == '[' && parser.state == Escape ? Csi : Text;
    }
    // The byte that ends the sequence still goes out as Unknown; normal parsing starts with the
    // one after it.
    if (parser.state == Text) parser.handingOut = false;
    return HandOut(action, std::string_view(&c, 1));
}

}  // namespace

bool AnsiFeed(AnsiParser& parser, uint8_t byte, AnsiAction& action) {
    // Tested ahead of ESC, which would otherwise start collecting in `raw` in the middle of a
    // handed-out run.
    if (parser.handingOut) return HandedOutByte(parser, byte, action);
    if (byte == Esc) {  // ESC always starts afresh
        parser.state = Escape;
        parser.raw.assign(1, char(Esc));
        return false;
    }
    switch (parser.state) {
        case Escape:
        case EscapeIntermediate: return EscapeByte(parser, byte, action);
        case Csi: return CsiByte(parser, byte, action);
        default:
            if (Control(byte, action)) return true;
            action.kind = AnsiAction::Print;
            action.ch = byte;
            action.bytes.assign(1, char(byte));
            return true;
    }
}

size_t AnsiReadWhole(const AnsiParser& parser, std::string_view in, AnsiAction& action) {
    if (parser.state != Text || in.size() < 3 || in[0] != char(Esc) || in[1] != '[') return 0;
    // The final byte may sit at index 65 at the latest, so at most 66 bytes are read here.
    // ESC[1;31m with text behind it returns 7.
    for (size_t k = 2; k < in.size() && k < LongestHeld; ++k) {
        const char c = in[k];
        if ((c >= '0' && c <= '9') || c == ';') continue;
        if (!Final(uint8_t(c))) return 0;
        Dispatch(in.substr(0, k + 1), action);
        return k + 1;
    }
    // The sequence is longer than that or its end is not in `in` yet; AnsiFeed can hold the
    // beginning until more arrives.
    return 0;
}
