// The screen of a program that runs without a caller (the nightly poster):
// its standard output, which is the sysop's terminal or a cron job's mail.
#pragma once
#include <string>

// Clears the terminal; writes nothing when the output is no terminal, so a
// log or a mail gets no escape sequences.
void PlainScreenClear();
// One line of code page 437 text, shown in UTF-8.
void PlainScreenLine(const std::string& text);
// One line on the error output, for what went wrong.
void PlainScreenError(const std::string& text);
