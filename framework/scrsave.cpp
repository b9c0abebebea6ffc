// Saving the sysop's page and showing a saved one again on both sides.
#include "framework/scrsave.h"

#include <algorithm>
#include "framework/display.h"

namespace {


void ShowCells(const std::string& text, uint8_t attr, int row, int column, bool lineEnd) {
    ShowText(text, static_cast<int16_t>(attr & 0x0F), static_cast<int16_t>((attr >> 4) & 7),
             static_cast<int16_t>((attr & 0x80) ? 1 : 0), 0, static_cast<int16_t>(row),
             static_cast<int16_t>(std::min(column, ScreenCols)), lineEnd ? 1 : 0, 0, 0, 0);
}

}  // namespace

void SaveScreen(ScreenPage& cells, int16_t /*page*/, int16_t /*fast*/) {
    // One page, copied at once: there is no retrace to wait for.
    ScreenSave(cells);
}

// Cells of one colour are collected across the walk; a cell that changes the
// colour is shown on its own, and the cells after it are collected anew.
void RedrawScreen(const ScreenPage& cells) {
    ClearScreen(0);
    uint8_t attr = cells.cells[0][0].attr;
    for (int row = 1; row <= LastSessionRow; ++row) {
        std::string run;
        int runColumn = 1;
        for (int col = 1; col <= ScreenCols; ++col) {
            const ScreenCell& cell = cells.cells[row - 1][col - 1];
            if (cell.attr == attr) {
                run += static_cast<char>(cell.ch);
                continue;
            }
            if (!run.empty()) ShowCells(run, attr, row, runColumn, false);
            ShowCells(std::string(1, static_cast<char>(cell.ch)), cell.attr, row, col, false);
            attr = cell.attr;
            run.clear();
            runColumn = col + 1;
        }
        ShowCells(run, attr, row, runColumn, row < LastSessionRow);
    }
}
