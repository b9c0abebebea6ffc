/*
 * Checks TelnetCodec in both directions: Decode takes commands out of the caller's stream and
 * collects the replies they call for, Encode prepares the door's text for the line. A codec
 * remembers unfinished sequences and the options agreed so far, so each case starts with a new
 * one, and Greeting comes first where the offers matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/telnet.h"

namespace {

using namespace Telnet;

std::string B(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s += char(b);
    return s;
}

// What one stream yields: data is for the door to read, answers are the bytes to send back to the
// caller.
struct Decoded {
    std::string data, answers;
};

// Each piece as its own read, as a slow line delivers them.
Decoded DecodeInPieces(TelnetCodec& codec, const std::vector<std::string>& pieces) {
    Decoded d;
    // Decode appends to both strings, so the pieces add up to the result of the whole stream.
    for (const std::string& p : pieces) codec.Decode(p, d.data, d.answers);
    return d;
}

TEST(TelnetDecode, CommandsAreStrippedWhereverReadsSplitThem) {
    struct Case {
        const char* what;
        std::string stream;
        std::string data;
    };
    // Inside a subnegotiation IAC IAC is a data byte and goes with the rest, but IAC with another
    // command ends it: after IAC NOP the 'z' is text again. CR LF and CR NUL both become one CR,
    // while an LF or NUL without a CR before it stays.
    const Case cases[] = {
        {"plain text", "abc", "abc"},
        {"IAC IAC is one 255", B({'a', Iac, Iac, 'b'}), B({'a', 255, 'b'})},
        {"NOP and GA", B({'a', Iac, Nop, 'b', Iac, 249, 'c'}), "abc"},
        {"subnegotiation", B({'a', Iac, Sb, 31, 0, 80, 0, 25, Iac, Se, 'b'}), "ab"},
        {"IAC IAC inside SB", B({Iac, Sb, 24, Iac, Iac, 'x', Iac, Se, 'y'}), "y"},
        {"SB cut short by a command", B({Iac, Sb, 24, 0, Iac, Nop, 'z'}), "z"},
        {"negotiation", B({'a', Iac, Will, 31, Iac, Dont, 5, 'b'}), "ab"},
        {"CR NUL", B({'x', 13, 0, 'y'}), "x\ry"},
        {"CR LF", "x\r\ny", "x\ry"},
        {"CR CR", "\r\r", "\r\r"},
        {"lone LF and NUL", B({'\n', 0, 'a'}), B({'\n', 0, 'a'})},
        {"escape sequence", "\x1b[A\x1b[21~", "\x1b[A\x1b[21~"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TelnetCodec whole;
        // Each stream runs whole, cut in two at every position, and byte by byte. The cuts reach
        // each state the codec can be left in between reads, such as after a lone IAC or CR.
        EXPECT_EQ(DecodeInPieces(whole, {c.stream}).data, c.data);
        for (size_t cut = 1; cut < c.stream.size(); ++cut) {
            TelnetCodec split;
            const Decoded d = DecodeInPieces(split, {c.stream.substr(0, cut), c.stream.substr(cut)});
            EXPECT_EQ(d.data, c.data) << "split at " << cut;
        }
        TelnetCodec bytewise;
        std::vector<std::string> one;
        // Built by count and character, since a C string would lose the NUL bytes.
        for (char ch : c.stream) one.emplace_back(1, ch);
        EXPECT_EQ(DecodeInPieces(bytewise, one).data, c.data);
    }
}

TEST(TelnetNegotiation, AnswersBrieflyAndNeverLoops) {
    struct Case {
        const char* what;
        std::string in;
        std::string answers;
    };
    // Only a change of state draws an answer. DO ECHO agrees to an offer and is silent, the first
    // DONT turns echo off and gets WONT, the second changes nothing and gets none. Replying to
    // repeats could keep two ends answering each other forever.
    const Case cases[] = {
        // What the door was asked for and offered at the start: acknowledged silently.
        {"agrees to its own offers", B({Iac, Do, OptEcho, Iac, Do, OptSga, Iac, Do, OptBinary}), ""},
        {"caller goes binary", B({Iac, Will, OptBinary}), ""},
        {"asked twice, answered never", B({Iac, Do, OptEcho, Iac, Do, OptEcho}), ""},
        {"refuses what it cannot do", B({Iac, Do, 31, Iac, Do, 24}), B({Iac, Wont, 31, Iac, Wont, 24})},
        {"refuses the caller's offers", B({Iac, Will, 24, Iac, Will, 31}), B({Iac, Dont, 24, Iac, Dont, 31})},
        {"caller must not echo", B({Iac, Will, OptEcho}), B({Iac, Dont, OptEcho})},
        {"caller goes SGA", B({Iac, Will, OptSga}), B({Iac, Do, OptSga})},
        {"a refusal of its offer is not answered", B({Iac, Dont, OptBinary}), ""},
        {"turned off after agreeing", B({Iac, Do, OptEcho, Iac, Dont, OptEcho, Iac, Dont, OptEcho}),
         B({Iac, Wont, OptEcho})},
        {"WONT for something never on", B({Iac, Wont, 31}), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TelnetCodec codec;
        // The greeting makes the offers, so a later DO for one of them is agreement and not a new
        // request.
        EXPECT_EQ(codec.Greeting(), B({Iac, Will, OptEcho, Iac, Will, OptSga, Iac, Will, OptBinary,
                                       Iac, Do, OptBinary}));
        Decoded d = DecodeInPieces(codec, {c.in});
        EXPECT_EQ(d.answers, c.answers);
        EXPECT_EQ(d.data, "");
    }
}

TEST(TelnetEncode, IacIsDoubledAndCrGetsNulOutsideBinary) {
    TelnetCodec codec;
    codec.Greeting();
    // Not yet binary: the caller has not said DO BINARY.
    EXPECT_EQ(codec.Encode(B({'a', 255, 'b'})), B({'a', 255, 255, 'b'}));
    // CR LF stays a pair, but a CR before other text gets a NUL, and so does one at the end, where
    // no LF follows in this text.
    EXPECT_EQ(codec.Encode("a\r\nb\rc\r"), B({'a', 13, 10, 'b', 13, 0, 'c', 13, 0}));
    EXPECT_EQ(codec.Encode(B({255, 255})), B({255, 255, 255, 255}));
    std::string data, answers;
    codec.Decode(B({Iac, Do, OptBinary}), data, answers);
    EXPECT_TRUE(codec.SendingBinary());
    // Once the caller agrees to binary, a CR goes out bare. The 255 is still doubled, because IAC
    // keeps its meaning in binary mode.
    EXPECT_EQ(codec.Encode("a\rb\r\n"), "a\rb\r\n");
    EXPECT_EQ(codec.Encode(B({'\x1b', '[', '0', 'm', 255})), B({27, '[', '0', 'm', 255, 255}));
}

}  // namespace
