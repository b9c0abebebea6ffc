/*
 * Compares two ways of sending the same door output: the literal bytes, and the shortened stream
 * the trimmer makes of them. Both are drawn and the screens compared, where an empty difference
 * means they look alike. A fixed table covers known hard cases, and a seeded generator adds
 * thousands of streams. Both tests start from a blank screen as well as from one with a host's
 * leftovers, since a trimmer may not assume colours or text it has not seen set.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/reference/differential.h"
#include "tests/reference/door_streams.h"

namespace {

const std::string E = "\x1b";

// Makes control and high bytes visible, so that a failure message does not itself move the cursor
// or change colours in the console that shows it.
std::string Escaped(const std::string& bytes) {
    std::string out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b == 0x1b) out += "ESC";
        else if (b < 0x20 || b >= 0x7f) out += "\\x" + std::to_string(b);
        else out += c;
    }
    return out;
}

// The literal bytes are joined, while the trimmer gets the list of writes. A mismatch does not
// stop the test, so the remaining cases still run.
void ExpectSameScreen(const std::vector<std::string>& writes, const HostScreen* host) {
    std::string literal;
    for (const std::string& w : writes) literal += w;
    const std::string trimmed = TrimmedStream(writes);
    const std::string difference = ScreenDifference(literal, trimmed, host);
    EXPECT_EQ(difference, "") << "literal: " << Escaped(literal)
                              << "\ntrimmed: " << Escaped(trimmed);
}

// Each a fault the trimmed stream once had.
struct FaultCase {
    const char* what;
    std::vector<std::string> writes;
};

// In the first case ESC [5;33;40m has no leading 0, so it adds to what is set: the bold from ESC
// [1;33;40m stays, and cd must be bold and blinking. Codes 22, 25, 39 and 49 each turn off one
// thing: bold, blink, foreground, background.
const FaultCase Faults[] = {
    {"a colour change not starting with 0 after a sequence not modelled",
     {E + "[0;37;40m" + E + "[2J" + E + "[3;3f" + E + "[1;33;40mab" + E + "[s" + E +
      "[5;33;40mcd"}},
    {"a colour change after an erase where the cursor is not known",
     {E + "[1;33m" + E + "[K" + E + "[44mHello"}},
    {"the door's erase pair, then a dim blinking pair",
     {E + "[1;37;44m" + E + "[0K" + E + "[5;33;40mY"}},
    {"bold, foreground and background turned off one at a time",
     {E + "[0;1;5;33;44m" + E + "[2J" + E + "[2;2fa" + E + "[22mb" + E + "[39mc" + E + "[49md" +
      E + "[25me"}},
    {"the same from colours the host left",
     {E + "[22mb" + E + "[39mc" + E + "[49md"}},
    {"a cursor move pending before a clear",
     {E + "[0;37;40m" + E + "[2J" + E + "[5;5fab" + E + "[9;9H" + E + "[2Jcd"}},
    {"blinking blanks",
     {E + "[0;37;40m" + E + "[2J" + E + "[4;4f" + E + "[5;37;40m     " + E + "[0m" + E +
      "[6;1f" + E + "[5;37;41m" + E + "[K" + E + "[0m"}},
    {"blinking blanks overdrawn by plain ones",
     {E + "[0;37;40m" + E + "[2J" + E + "[4;4f" + E + "[5;37;40m      " + E + "[0m",
      E + "[4;4f" + E + "[0;37;40m      " + E + "[0m"}},
    {"line feeds on the last row scroll",
     {E + "[0;37;40m" + E + "[2J" + E + "[1;1ftop" + E + "[22;1fabc\r\n\r\nx\r\ny\r\nz",
      E + "[24;1fend\n", "\nmore"}},
    {"an escape inside an unfinished sequence starts a new one",
     {E + "[0;37;40m" + E + "[2J" + E + "[3;3fa" + E + "[1" + E + "[5;31mb", E + E + "[m\r"}},
    {"a control inside a sequence, and a sequence too long to hold",
     {E + "[0;37;40m" + E + "[2J" + E + "[3;3fa" + E + "[1\r;5mb" + E + "[" +
      std::string(90, '1') + "\n" + E + "[4;4fc" + E + "[0mdef"}},
};

TEST(ScreenDeltaDifferential, EachFaultOnceFoundDrawsTheLiteralScreen) {
    for (const FaultCase& fault : Faults) {
        SCOPED_TRACE(fault.what);
        ExpectSameScreen(fault.writes, nullptr);
        // The fixed seed gives each case the same leftover screen on every run.
        const HostScreen host = HostScreen::Random(7);
        ExpectSameScreen(fault.writes, &host);
    }
}

// Seeded, so a failure comes again; every kind of terminal, from a blank
// screen and from one a host left.
TEST(ScreenDeltaDifferential, DoorShapedStreamsDrawTheLiteralScreen) {
    constexpr unsigned Streams = 3000;
    DoorStreams streams(2027);
    for (unsigned n = 0; n < Streams; ++n) {
        const std::vector<std::string> writes = streams.Next();
        const HostScreen host = HostScreen::Random(n);
        std::string literal;
        for (const std::string& w : writes) literal += w;
        const std::string trimmed = TrimmedStream(writes);
        // Odd streams start from the host's screen, even ones from a blank one. The first mismatch
        // ends the run, and its number also gives the seed of its host screen.
        const std::string difference = ScreenDifference(literal, trimmed, n % 2 ? &host : nullptr);
        ASSERT_EQ(difference, "") << "stream " << n << "\nliteral: " << Escaped(literal)
                                  << "\ntrimmed: " << Escaped(trimmed);
    }
}

}  // namespace
