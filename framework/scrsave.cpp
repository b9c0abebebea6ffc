// Saving the sysop's page and showing a saved one again on both sides.
#include "framework/scrsave.h"

#include "framework/display.h"

void SaveScreen(ScreenPage& cells, int16_t /*page*/, int16_t /*fast*/) {
    // One page, copied at once: there is no retrace to wait for.
    ScreenSave(cells);
}

void RedrawScreen(const ScreenPage& cells) {
    ClearScreen(0);
    for (int row = 1; row <= 23; ++row) {
        const ScreenCell* line = cells.cells[row - 1];
        int start = 0;
        while (start < ScreenCols) {
            const uint8_t attr = line[start].attr;
            int end = start;
            std::string run;
            while (end < ScreenCols && line[end].attr == attr)
                run += static_cast<char>(line[end++].ch);
            const bool rowDone = end == ScreenCols;
            ShowText(run, static_cast<int16_t>(attr & 0x0F),
                     static_cast<int16_t>((attr >> 4) & 7),
                     static_cast<int16_t>((attr & 0x80) ? 1 : 0), 0,
                     static_cast<int16_t>(row), static_cast<int16_t>(start + 1),
                     static_cast<int16_t>(rowDone && row < 23 ? 1 : 0), 0, 0, 0);
            start = end;
        }
    }
}
