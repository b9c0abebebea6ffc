// The telnet protocol on a caller's socket: commands stripped from what
// comes in, answered briefly, and IAC doubled on what goes out.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Telnet {
constexpr uint8_t Se = 240, Nop = 241, Sb = 250, Will = 251, Wont = 252, Do = 253,
                  Dont = 254, Iac = 255;
constexpr uint8_t OptBinary = 0, OptEcho = 1, OptSga = 3;
}  // namespace Telnet

class TelnetCodec {
public:
    // What the door says at the start: it echoes, needs no go-ahead, and
    // speaks 8 bits both ways.
    std::string Greeting();

    // Feeds bytes from the socket: the caller's data is appended to `data`,
    // answers to his negotiation to `answers`. Commands split across reads
    // are completed by the next call.
    void Decode(std::string_view bytes, std::string& data, std::string& answers);

    // The bytes to send for `text`: IAC doubled; outside binary mode a CR
    // that does not start CR LF goes as CR NUL.
    std::string Encode(std::string_view text) const;

    bool SendingBinary() const { return us_[Telnet::OptBinary] == State::Yes; }

private:
    enum class State : uint8_t { No, Yes, Asked };
    enum class Step : uint8_t { Data, Command, Option, Sub, SubCommand };

    void Negotiate(uint8_t verb, uint8_t option, std::string& answers);
    void Command(uint8_t byte, std::string& data);

    Step step_ = Step::Data;
    uint8_t verb_ = 0;
    bool afterCr_ = false;
    std::array<State, 256> us_{};    // options the door does
    std::array<State, 256> him_{};   // options the caller does
};
