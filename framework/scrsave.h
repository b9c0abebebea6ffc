#pragma once
#include <cstdint>
#include "terminal/local_screen.h"

void SaveScreen(ScreenPage& cells, int16_t page, int16_t fast);
// Shows rows 1 to 23 of a saved page again, on both sides.
void RedrawScreen(const ScreenPage& cells);
