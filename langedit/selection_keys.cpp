/*
 * Works out the next selected number from a move, with no screen or state of its own. Moves past
 * an edge wrap round.
 */
#include "langedit/selection_keys.h"

namespace {

int ColumnOf(int n) { return (n - 1) % NamesPerRow; }

// The name in `column` on the lowest row that has one.
int LowestInColumn(int column, int count) {
    // With 12 names, column 3 starts at 4 and steps to 9; 14 would be past the end.
    int n = column + 1;
    while (n + NamesPerRow <= count) n += NamesPerRow;
    return n;
}

}  // namespace

int MoveSelection(int selected, int count, SelectionMove move) {
    switch (move) {
    case SelectionMove::Right: return selected < count ? selected + 1 : 1;
    case SelectionMove::Left: return selected > 1 ? selected - 1 : count;
    case SelectionMove::Down:
        // From 9 of 12, Down finds no 14 and returns to the top of its column, 4.
        return selected + NamesPerRow <= count ? selected + NamesPerRow
                                               : ColumnOf(selected) + 1;
    case SelectionMove::Up:
        return selected > NamesPerRow ? selected - NamesPerRow
                                      : LowestInColumn(ColumnOf(selected), count);
    case SelectionMove::First: return 1;
    case SelectionMove::Last: return count;
    }
    return selected;
}
