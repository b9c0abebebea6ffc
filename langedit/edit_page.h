// Which entries the editing screen shows: pages of up to 13 consecutive
// entries of the work file, and where each paging key takes them.
#pragma once
#include <optional>

constexpr int LinesPerPage = 13;
// Page up from a page ending at this entry or above goes back a whole page.
constexpr int PageUpToFirstBelow = 29;

enum class PageMove { ScrollDown, ScrollUp, PageDown, PageUp, FirstPage, LastPage };

// The smaller of 13 and the number of entries.
int EditPageSize(int entries);

// The first entry (from 0) of the page after `move` from the page starting
// at `first`; nothing when the key leaves the page as it is and does
// nothing else (Page down at the end, Page up on the first page).
std::optional<int> PageAfter(PageMove move, int first, int entries);
