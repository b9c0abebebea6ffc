// Draws the local page on the sysop's terminal: code page 437 to UTF-8,
// attributes to SGR, only cells that changed since the last frame.
#pragma once
#include <string>
#include "platform/cp437.h"
#include "terminal/local_screen.h"

// Bytes that turn the terminal showing `before` into `after`. With
// before == nullptr the whole page is drawn.
std::string RenderDiff(const ScreenPage* before, const ScreenPage& after);

// Brings the sysop's terminal up to date with the page (no-op without one).
// Called before every wait for input.
void RenderFlush();

// Forget what the terminal shows, so the next flush redraws everything
// (after a shell has used the terminal).
void RenderInvalidate();

// While blanked the terminal shows an empty page and no cursor; the page
// itself goes on being kept, and is drawn again when the blank is lifted.
void RenderSetBlank(bool blank);
