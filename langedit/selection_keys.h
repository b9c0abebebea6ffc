// Moving the selection among the names of the selection box, five a row.
#pragma once

constexpr int NamesPerRow = 5;

enum class SelectionMove { Right, Left, Down, Up, First, Last };

// `selected` and the result count from 1; `count` is at least 1.
int MoveSelection(int selected, int count, SelectionMove move);
