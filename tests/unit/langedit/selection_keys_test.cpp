/*
 * Checks how the selection moves through names numbered from 1 and laid out five to a row,
 * wrapping at every edge.
 */
#include <vector>

#include <gtest/gtest.h>

#include "langedit/selection_keys.h"

namespace {

TEST(SelectionKeys, WrapAround) {
    struct Case { int from, count; SelectionMove move; int to; };
    // Up and down move by five and wrap within the column: with 7 names, 2 goes up to 7, and with
    // 80, 78 goes down to 3. Left and right wrap over the whole list.
    const std::vector<Case> cases = {
        {2, 7, SelectionMove::Up, 7},     // the lowest row that has column 2
        {7, 7, SelectionMove::Down, 2},
        {4, 7, SelectionMove::Up, 4},     // column 4 has only the first row
        {3, 7, SelectionMove::Down, 3},
        {1, 7, SelectionMove::Down, 6},
        {6, 7, SelectionMove::Up, 1},
        {7, 7, SelectionMove::Right, 1},
        {1, 7, SelectionMove::Left, 7},
        {3, 7, SelectionMove::Right, 4},
        {5, 7, SelectionMove::First, 1},
        {1, 80, SelectionMove::Up, 76},   // the names on the bottom border row
        {78, 80, SelectionMove::Down, 3},
        {1, 1, SelectionMove::Up, 1},
        {1, 1, SelectionMove::Right, 1},
        {2, 7, SelectionMove::Last, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MoveSelection(c.from, c.count, c.move), c.to)
            << "from " << c.from << " of " << c.count << " move " << int(c.move);
}

}  // namespace
