// Main-menu choice 1: how the door works, in the caller's language.
#include "door/norvx.h"
#include "door/screen_text.h"

void ShowInfoScreen() {
    ClearScreen(0);
    if (IsYes(ReminderSettings.LogActivity)) LogOrReport(LogInfoViewed());
    ShowAt(ScreenTexts[25], 14, 0, 2, 1, 0, 1, 1);
    const int16_t rows[] = {4, 5, 6, 7, 9, 10, 12};
    for (int i = 0; i < 7; ++i) ShowAt(ScreenTexts[28 + i], 11, 0, rows[i], 1, 0, 0, 1);
    ContinuePrompt();
}
