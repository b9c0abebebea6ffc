// What the door sends its caller, on its way to the line: gathered, so that
// a screen leaves in one write (a small write on a telnet socket waits for
// the client's delayed acknowledgement), and trimmed to the bytes that
// change the caller's screen.
#pragma once
#include <string_view>

struct LineOutputOptions {
    bool trim = true;  // false: the bytes exactly as the door wrote them
};

// NORVX_LITERAL_OUTPUT set to 1 (or Y, yes, on, true): the caller's
// terminal gets every byte as the door writes it.
bool LiteralOutputWanted();

// From now on output is held until a flush (or a full buffer). Before,
// and after LineOutputEnd, every text goes to the line as it comes.
void LineOutputBegin(const LineOutputOptions& options);
void LineOutputSend(std::string_view bytes);
// Sends what is held, with the cursor where the door put it. Called before
// every wait: for a key, a pause, a program.
void LineOutputFlush();
// Sends what is held, colours too, and stops holding: the line is about to
// close, or to get bytes that are not for the screen.
void LineOutputEnd();

// A screen drawn before the door knows it may go (while the caller's
// terminal answers its query): from LineOutputProvisional on, output is
// held whatever its size, and a flush only readies it. LineOutputKeep
// lets it go with the next flush; LineOutputDrop, or an end, forgets it,
// and the output is held as before the provisional screen began.
void LineOutputProvisional(const LineOutputOptions& options);
void LineOutputKeep();
void LineOutputDrop();
