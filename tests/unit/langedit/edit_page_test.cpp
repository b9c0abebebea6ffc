#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "langedit/edit_page.h"

namespace {

TEST(EditPage, PageSizeIsThirteenOrFewer) {
    EXPECT_EQ(EditPageSize(63), 13);
    EXPECT_EQ(EditPageSize(13), 13);
    EXPECT_EQ(EditPageSize(5), 5);
    EXPECT_EQ(EditPageSize(0), 0);
}

TEST(EditPage, WhereEachKeyTakesThePage) {
    struct Case { PageMove move; int first, entries; std::optional<int> after; };
    const std::vector<Case> cases = {
        // fewer than 13 entries: paging does nothing, scrolling stays
        {PageMove::PageDown, 0, 5, std::nullopt},
        {PageMove::PageUp, 0, 5, std::nullopt},
        {PageMove::ScrollDown, 0, 5, 0},
        {PageMove::ScrollUp, 0, 5, 0},
        {PageMove::LastPage, 0, 5, 0},
        // scrolling by one entry at the page's edges
        {PageMove::ScrollDown, 0, 63, 1},
        {PageMove::ScrollDown, 50, 63, 50},    // the page ends at the file's end
        {PageMove::ScrollUp, 7, 63, 6},
        // page down: the next 13, or the last 13 when fewer remain
        {PageMove::PageDown, 0, 63, 13},
        {PageMove::PageDown, 40, 63, 50},
        {PageMove::PageDown, 50, 63, std::nullopt},
        // page up: the first page while the page ends at entry 29 or lower
        {PageMove::PageUp, 14, 63, 0},         // entries 15-27
        {PageMove::PageUp, 16, 63, 0},         // entries 17-29
        {PageMove::PageUp, 17, 63, 4},         // entries 18-30
        {PageMove::PageUp, 50, 63, 37},
        {PageMove::FirstPage, 37, 63, 0},
        {PageMove::LastPage, 0, 63, 50},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PageAfter(c.move, c.first, c.entries), c.after)
            << "move " << int(c.move) << " from " << c.first << " of " << c.entries;
}

}  // namespace
