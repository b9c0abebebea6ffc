// Colour markup and ANSI output to both sides.
#pragma once
#include <cstdint>
#include <string>
#include "platform/colours.h"

// The session's text scrolls in rows 1-23; the status line has the rest.
constexpr int16_t LastSessionRow = 23;

// Eleven arguments in the framework's order; `text` is changed in place
// by the case argument.
void ShowText(std::string& text, int16_t foreground, int16_t background,
              int16_t blink, int16_t bell, int16_t row, int16_t column,
              int16_t newline, int16_t centre, int16_t caseChange, int16_t markup);
// Convenience for constant, literal and temporary texts (shown as a copy).
void ShowText(const std::string& text, int16_t foreground, int16_t background,
              int16_t blink, int16_t bell, int16_t row, int16_t column,
              int16_t newline, int16_t centre, int16_t caseChange, int16_t markup);
void ShowText(std::string&& text, int16_t foreground, int16_t background,
              int16_t blink, int16_t bell, int16_t row, int16_t column,
              int16_t newline, int16_t centre, int16_t caseChange, int16_t markup);
void ShowText(const char* text, int16_t foreground, int16_t background,
              int16_t blink, int16_t bell, int16_t row, int16_t column,
              int16_t newline, int16_t centre, int16_t caseChange, int16_t markup);

void ClearScreen(int16_t& background);
void ClearScreen(int16_t&& background);
void NewLines(int16_t count);

// The colour pair escape sequence ESC [x;3y;4zm (with ColorWanted applied).
std::string ColorPair(int foreground, int background, bool blink);

// Output routing shared by every output operation: the caller's line when
// LocalMode is off, the sysop's page when LocalDisplay is on.
void SendRemote(const std::string& bytes);
void WriteLocal(const std::string& bytes);
// `bytes` drawn in a colour pair of their own (set first, when the caller
// has colour): a field's backspace, blank, backspace.
void SendRemoteInColours(const std::string& bytes, int16_t foreground, int16_t background);
