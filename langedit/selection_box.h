// The selection box: up to 80 names, five a row, one picked with the
// cursor keys and Enter.
#pragma once
#include <string>
#include <vector>

constexpr int SelectionBoxRoom = 80;

// Clears the screen and runs the box. Returns the chosen name; Esc clears
// the screen and ends the program with code 0. Beyond the box's room only
// the first names are shown, with a line saying how many there are.
std::string RunSelectionBox(const std::vector<std::string>& names);
