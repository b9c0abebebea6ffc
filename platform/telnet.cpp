#include "platform/telnet.h"

using namespace Telnet;

namespace {

constexpr char Cr = 13, Lf = 10, Nul = 0;

bool WeDo(uint8_t option) {
    return option == OptEcho || option == OptSga || option == OptBinary;
}
bool CallerMay(uint8_t option) { return option == OptSga || option == OptBinary; }

void Say(std::string& out, uint8_t verb, uint8_t option) {
    out += char(Iac);
    out += char(verb);
    out += char(option);
}

}  // namespace

std::string TelnetCodec::Greeting() {
    std::string out;
    for (uint8_t option : {OptEcho, OptSga, OptBinary}) {
        us_[option] = State::Asked;
        Say(out, Will, option);
    }
    him_[OptBinary] = State::Asked;
    Say(out, Do, OptBinary);
    return out;
}

// A request that changes nothing gets no answer, so two ends never loop.
void TelnetCodec::Negotiate(uint8_t verb, uint8_t option, std::string& answers) {
    const bool ours = verb == Do || verb == Dont;
    const bool on = verb == Do || verb == Will;
    State& state = ours ? us_[option] : him_[option];
    const bool allowed = ours ? WeDo(option) : CallerMay(option);
    const uint8_t yes = ours ? Will : Do, no = ours ? Wont : Dont;
    if (on) {
        if (state == State::Yes) return;
        if (state == State::Asked) {
            state = State::Yes;
            return;
        }
        if (allowed) state = State::Yes;
        Say(answers, allowed ? yes : no, option);
    } else {
        const State was = state;
        state = State::No;
        if (was == State::Yes) Say(answers, no, option);
    }
}

void TelnetCodec::Command(uint8_t byte, std::string& data) {
    switch (byte) {
    case Iac:
        data += char(Iac);
        step_ = Step::Data;
        break;
    case Will: case Wont: case Do: case Dont:
        verb_ = byte;
        step_ = Step::Option;
        break;
    case Sb:
        step_ = Step::Sub;
        break;
    default:  // NOP, GA, AYT, a stray SE and the like carry nothing for the door
        step_ = Step::Data;
        break;
    }
}

void TelnetCodec::Decode(std::string_view bytes, std::string& data, std::string& answers) {
    for (const char ch : bytes) {
        const uint8_t byte = uint8_t(ch);
        switch (step_) {
        case Step::Data:
            if (byte == Iac) {
                step_ = Step::Command;
                continue;
            }
            // Enter comes as CR NUL or CR LF: the door wants the CR alone.
            if (afterCr_ && (ch == Nul || ch == Lf)) {
                afterCr_ = false;
                continue;
            }
            afterCr_ = ch == Cr;
            data += ch;
            break;
        case Step::Command:
            afterCr_ = false;
            Command(byte, data);
            break;
        case Step::Option:
            Negotiate(verb_, byte, answers);
            step_ = Step::Data;
            break;
        case Step::Sub:
            if (byte == Iac) step_ = Step::SubCommand;
            break;
        case Step::SubCommand:
            // IAC IAC is a data byte of the subnegotiation; IAC SE ends it, and
            // any other command ends a subnegotiation that lost its SE.
            if (byte == Iac) step_ = Step::Sub;
            else if (byte == Se) step_ = Step::Data;
            else Command(byte, data);
            break;
        }
    }
}

std::string TelnetCodec::Encode(std::string_view text) const {
    const bool binary = SendingBinary();
    std::string out;
    out.reserve(text.size() + 8);
    // Runs without an IAC or a bare CR are copied whole: a screen has few.
    size_t from = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        const bool iac = uint8_t(ch) == Iac;
        if (!iac && (ch != Cr || binary || (i + 1 < text.size() && text[i + 1] == Lf))) continue;
        out.append(text.data() + from, i + 1 - from);
        out += iac ? ch : Nul;
        from = i + 1;
    }
    out.append(text.data() + from, text.size() - from);
    return out;
}
