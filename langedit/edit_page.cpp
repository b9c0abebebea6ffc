#include "langedit/edit_page.h"

#include <algorithm>

int EditPageSize(int entries) { return std::clamp(entries, 0, LinesPerPage); }

std::optional<int> PageAfter(PageMove move, int first, int entries) {
    const int size = EditPageSize(entries);
    const int end = first + size;   // the entry after the page
    switch (move) {
    case PageMove::ScrollDown: return end < entries ? first + 1 : first;
    case PageMove::ScrollUp: return first > 0 ? first - 1 : first;
    case PageMove::PageDown:
        if (end >= entries) return std::nullopt;
        return std::min(first + size, entries - size);
    case PageMove::PageUp:
        if (first == 0) return std::nullopt;
        return end <= PageUpToFirstBelow ? 0 : std::max(first - size, 0);
    case PageMove::FirstPage: return 0;
    case PageMove::LastPage: return entries - size;
    }
    return first;
}
