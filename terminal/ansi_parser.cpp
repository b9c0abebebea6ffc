#include "terminal/ansi_parser.h"

#include <algorithm>
#include <initializer_list>

namespace {

enum { Text = 0, Escape = 1, Csi = 2, EscapeIntermediate = 3 };
constexpr size_t MaxParamBytes = 64;  // a runaway sequence cannot grow without end

std::vector<int> ParseParams(const std::string& text) {
    std::vector<int> params;
    // One allocation, which the action then keeps.
    params.reserve(std::max<size_t>(2, std::count(text.begin(), text.end(), ';') + 1));
    int value = -1;  // -1 = parameter left out
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            if (value < 0) value = 0;
            if (value < 10000) value = value * 10 + (c - '0');
        } else if (c == ';') {
            params.push_back(value);
            value = -1;
        }
    }
    params.push_back(value);
    return params;
}

int ParamOr(const std::vector<int>& params, size_t i, int fallback) {
    if (i >= params.size() || params[i] <= 0) return fallback;
    return params[i];
}

void Emit(std::vector<AnsiAction>& out, AnsiAction::Kind kind, std::vector<int> params = {}) {
    AnsiAction action{kind};
    action.params = std::move(params);
    out.push_back(std::move(action));
}

void Dispatch(const std::string& paramText, uint8_t final, std::vector<AnsiAction>& out) {
    // Private (ESC[?...) and intermediate forms mean nothing to this console.
    for (char c : paramText)
        if ((c >= '<' && c <= '?') || (c >= ' ' && c <= '/')) return;
    std::vector<int> p = ParseParams(paramText);
    // An action's numbers take the parsed ones' place, in their storage.
    auto with = [&p](std::initializer_list<int> values) {
        p.assign(values);
        return std::move(p);
    };
    switch (final) {
    case 'H': case 'f':
        Emit(out, AnsiAction::CursorTo, with({ParamOr(p, 0, 1), ParamOr(p, 1, 1)}));
        break;
    case 'J': Emit(out, AnsiAction::EraseDisplay, with({p[0] < 0 ? 0 : p[0]})); break;
    case 'K': Emit(out, AnsiAction::EraseLine, with({p[0] < 0 ? 0 : p[0]})); break;
    case 'A': Emit(out, AnsiAction::CursorUp, with({ParamOr(p, 0, 1)})); break;
    case 'B': Emit(out, AnsiAction::CursorDown, with({ParamOr(p, 0, 1)})); break;
    case 'C': Emit(out, AnsiAction::CursorRight, with({ParamOr(p, 0, 1)})); break;
    case 'D': Emit(out, AnsiAction::CursorLeft, with({ParamOr(p, 0, 1)})); break;
    case 's': Emit(out, AnsiAction::SaveCursor); break;
    case 'u': Emit(out, AnsiAction::RestoreCursor); break;
    case 'm':
        for (int& v : p)
            if (v < 0) v = 0;
        Emit(out, AnsiAction::Sgr, std::move(p));
        break;
    default: break;  // unknown: swallowed
    }
}

// Control bytes that the console acts on; every other byte is printed
// (AnsiPrintsAsIs knows the same list).
bool Control(uint8_t byte, std::vector<AnsiAction>& out) {
    switch (byte) {
    case '\r': Emit(out, AnsiAction::CarriageReturn); return true;
    case '\n': Emit(out, AnsiAction::LineFeed); return true;
    case '\b': Emit(out, AnsiAction::Backspace); return true;
    case '\a': Emit(out, AnsiAction::Bell); return true;
    case '\f': Emit(out, AnsiAction::FormFeed); return true;
    case '\t': Emit(out, AnsiAction::Tab); return true;
    default: return false;
    }
}

}  // namespace

void AnsiFeed(AnsiParser& parser, uint8_t byte, std::vector<AnsiAction>& out) {
    if (byte == 27) {  // ESC always starts afresh
        parser.state = Escape;
        parser.pending.clear();
        return;
    }
    switch (parser.state) {
    case Escape:
    case EscapeIntermediate:
        // ESC [ opens a sequence; ESC ( B and other ESC forms are swallowed whole.
        if (byte == '[' && parser.state == Escape) parser.state = Csi;
        else if (byte >= 0x20 && byte <= 0x2F) parser.state = EscapeIntermediate;
        else parser.state = Text;
        return;
    case Csi:
        if (byte >= 0x40 && byte <= 0x7E) {
            parser.state = Text;
            Dispatch(parser.pending, byte, out);
            parser.pending.clear();
        } else if (byte >= 0x20 && byte <= 0x3F) {
            if (parser.pending.size() < MaxParamBytes) parser.pending += char(byte);
        } else if (byte < 0x20) {
            Control(byte, out);  // as a terminal does: act on it, keep the sequence
        } else {
            parser.state = Text;  // not a sequence byte: give up on it
            parser.pending.clear();
        }
        return;
    default:
        if (!Control(byte, out)) {
            AnsiAction action{AnsiAction::Print};
            action.ch = byte;
            out.push_back(action);
        }
    }
}
