/*
 * Checks that ScreenDelta shortens a stream of terminal output without changing what the terminal
 * shows. Writes are fed in, and the delta holds drawing back until a sync or a sequence it must
 * pass on; output is appended to the caller's string. Streams shaped like real screens are
 * replayed on simulated terminals next to their literal form, and also byte by byte. The last
 * tests pin the exact bytes sent for a key echo, an overdrawn line and a query.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "terminal/screen_delta.h"
#include "tests/reference/bbs_terminal.h"

namespace {

const std::string E = "\x1b";

// The final sync matters: without it, text and colour changes still held back would be missing
// from the result.
std::string Trimmed(const std::vector<std::string>& writes) {
    ScreenDelta delta;
    std::string out;
    for (const std::string& w : writes) delta.Feed(w, out);
    delta.SyncAll(out);
    return out;
}

struct StreamCase {
    const char* what;
    std::vector<std::string> writes;
};

// Streams shaped like the door's: a position, a colour pair, text, a reset.
const std::string Title = E + "[1;37;40m" + E + "[2J" +
                          E + "[4;5f" + E + "[1;37;40m" + std::string(71, ' ') + E + "[0m" +
                          E + "[5;5f" + E + "[0;30;47m" + std::string(20, '\xb2') + E + "[0m" +
                          E + "[5;10f" + E + "[1;33;41mNORVEX" + E + "[0m" +
                          E + "[23;24f" + E + "[1;33;40m>> " + E + "[0m" + E +
                          "[5;37;40m" + E + "[1;37;40m" + E + "[5;37;40mENTER" + E + "[0m" +
                          E + "[1;33;40m <<" + E + "[0m";

// Several cases sit on the edge of an 80-column screen, where terminals differ. From column 75, a
// to f fill columns 75 to 80, and g and h go past the end. From column 71, ten digits end exactly
// at 80, so the line end that follows shows whether the cursor has already wrapped.
const StreamCase Streams[] = {
    {"title screen", {Title}},
    {"key echo", {E + "[11;9f" + E + "[1;37;44m" + std::string(20, ' ') + E + "[0m",
                  E + "[11;9f" + E + "[1;37;44mT" + E + "[0m",
                  E + "[11;10f" + E + "[1;37;44me" + E + "[0m", "\b \b",
                  E + "[11;10f" + E + "[1;37;44ma" + E + "[0m"}},
    {"line ends below row 23 scroll",
     {E + "[0;37;40m" + E + "[2J" + E + "[22;1fone" + E + "[0m\r\n",
      E + "[23;1f" + E + "[1;36;40mtwo" + E + "[0m\r\n" + E + "[25;1H\r\n",
      E + "[23;1f" + E + "[1;36;44mthree" + E + "[0m\r\n" + E + "[25;1H\r\n"}},
    {"text to the last column and past it",
     {E + "[0;37;40m" + E + "[2J" + E + "[3;75f" + E + "[1;32;40mabcdefgh" + E + "[0m",
      E + "[7;71f" + E + "[0;31;43m0123456789" + E + "[0m\r\nnext",
      E + "[12;1fzz" + E + "[9;78fabcd"}},
    {"overdrawn and redrawn cells",
     {E + "[0;37;40m" + E + "[2J" + E + "[2;2f" + E + "[0;37;44mxxxxxxxxxx" +
      E + "[2;2f" + E + "[1;37;44myyyyy" + E + "[2;2f" + E + "[1;37;44myyyyy" +
      E + "[2;12f" + E + "[0;37;40m" + E + "[0K" + E + "[2;4f" + E + "[1;37;44mz"}},
    {"erase to the end of a line",
     {E + "[0;37;44m" + E + "[2J" + E + "[6;1f" + E + "[1;37;41m" + std::string(80, 'q'),
      E + "[6;10f" + E + "[1;37;40m" + E + "[0K" + E + "[6;1f" + E + "[0m"}},
    {"a sequence the model does not know",
     {E + "[0;37;40m" + E + "[2J" + E + "[4;4fab" + E + "[s" + E + "[9;9fcd" + E + "[u" + "ef"}},
};

// Trimming knows nothing of the terminal's kind, so a single trimmed stream has to serve them all.
TEST(ScreenDelta, EveryStreamDrawsTheSameScreenOnEveryTerminalKind) {
    for (const StreamCase& stream : Streams) {
        std::string literal;
        for (const std::string& w : stream.writes) literal += w;
        const std::string trimmed = Trimmed(stream.writes);
        for (const BbsTerminalKind& kind : EveryBbsTerminalKind()) {
            SCOPED_TRACE(std::string(stream.what) + ", " + std::to_string(kind.rows) + " rows" +
                         (kind.wrapAtOnce ? ", wrap at once" : "") +
                         (kind.homesOnClear ? ", homes on clear" : ""));
            // Both start in the same state and differ only in the bytes fed, so a difference in
            // looks comes from the trimming.
            BbsTerminal a(kind), b(kind);
            a.Feed(literal);
            b.Feed(trimmed);
            EXPECT_EQ(a.Looks(), b.Looks()) << BbsTerminal::Differences(a.Looks(), b.Looks());
        }
        // Trimming may fail to save bytes, but on these streams it must not add any.
        EXPECT_LE(trimmed.size(), literal.size()) << stream.what;
    }
}

// Text runs and whole sequences are read at once within a write: the
// output must be what the same bytes give one write each.
TEST(ScreenDelta, AStreamWrittenByteByByteIsTrimmedAsWhenWrittenWhole) {
    // The table is copied so that the cases added below take part only in this comparison and are
    // not drawn on the simulated terminals.
    std::vector<StreamCase> cases(std::begin(Streams), std::end(Streams));
    // The literal is split after \x01 because a hex escape takes in as many hex digits as follow,
    // here the f and c. The stream ends on a bare ESC, which leaves a sequence open at the final
    // sync.
    cases.push_back({"sequences the model cannot read",
                     {E + "[0;37;40m" + E + "[2J" + E + "[2;2fa" + E + "[" + std::string(70, '1') +
                      "mb" + E + "[3;3\x01" "fc" + E + "[1;3" + "\x7f" + "md" + E + "(Be" + E +
                      "[?7h" + E}});
    // From column 76, a to e reach column 80 and f and g go beyond it before the backspace. The
    // NUL is added by count, as inside the literal it would end the string.
    cases.push_back({"text through the last column and a control in it",
                     {E + "[0;37;40m" + E + "[2J" + E + "[8;76fabcdefg\bh\x7f" "i\tj\x9a" "k" + std::string(1, '\0')}});
    for (const StreamCase& stream : cases) {
        std::vector<std::string> bytes;
        for (const std::string& w : stream.writes)
            for (char c : w) bytes.emplace_back(1, c);
        EXPECT_EQ(Trimmed(stream.writes), Trimmed(bytes)) << stream.what;
    }
}

// The T at column 9 leaves the cursor at 10, just where the e goes, and the reset after the T is
// still held back, so bold white on blue is in force. Position and colours can both be left out.
TEST(ScreenDelta, AKeyWhereCursorAndColourAreRightIsOneByte) {
    ScreenDelta delta;
    std::string out;
    delta.Feed(E + "[11;9f" + E + "[1;37;44m" + std::string(20, ' ') + E + "[0m", out);
    delta.Feed(E + "[11;9f", out);
    delta.SyncCursor(out);  // the field waits for its first key
    delta.Feed(E + "[11;9f" + E + "[1;37;44mT" + E + "[0m", out);
    delta.SyncCursor(out);
    // Output is appended, so the string is emptied to leave just the bytes of the next key.
    out.clear();
    delta.Feed(E + "[11;10f" + E + "[1;37;44me" + E + "[0m", out);
    delta.SyncCursor(out);
    EXPECT_EQ(out, "e");
}

// The red word is overdrawn by the green one before the wait, so it never leaves. From grey on
// black only the foreground changes, hence 32 alone. The closing reset stays held at a cursor
// sync, since nothing drawn yet needs it.
TEST(ScreenDelta, NothingLeavesBeforeAWaitAndTheWaitPlacesTheCursor) {
    ScreenDelta delta;
    std::string out;
    delta.Feed(E + "[0;37;40m" + E + "[2J", out);
    out.clear();
    delta.Feed(E + "[5;5f" + E + "[1;31;40mgone" + E + "[0m" + E + "[5;5f" + E + "[0;32;40mkept" +
                   E + "[0m" + E + "[10;20f",
               out);
    EXPECT_EQ(out, "");
    delta.SyncCursor(out);
    EXPECT_EQ(out, E + "[5;5H" + E + "[32mkept" + E + "[10;20H");
    out.clear();
    delta.SyncAll(out);  // the reset the stream ended in, before the line closes
    EXPECT_EQ(out, E + "[0m");
}

// There is no sync here: the finished query itself forces out the X held before it. That order
// matters because ESC [6n asks for the cursor position, and the answer would be wrong with the X
// still unsent. Its first half, ESC [6, has to wait for the n in the next write.
TEST(ScreenDelta, UnknownSequencesAndQueriesPassAfterWhatCameBefore) {
    ScreenDelta delta;
    std::string out;
    delta.Feed(E + "[0;37;40m" + E + "[2J" + E + "[3;3fX" + E + "[6", out);
    delta.Feed("n" + E + "[?25l", out);  // a sequence split across two writes
    EXPECT_EQ(out, E + "[0;37;40m" + E + "[2J" + E + "[3;3HX" + E + "[6n" + E + "[?25l");
}

}  // namespace
