/*
 * Erases part of a line for both sides; places outside rows 1-23 or columns 1-80 are ignored.
 */
#pragma once
#include <cstdint>

void ClearToEol(int16_t row, int16_t column, int16_t background);
