// Main-menu choice 1: how the door works, in the caller's language.
#include "door/norvx.h"
#include "door/screen_text.h"

// Logs the visit, shows a heading and seven texts, and returns after a key.
void ShowInfoScreen() {
    ClearScreen(Colour::Black);
    if (ReminderSettings.LogActivity) LogOrReport(LogInfoViewed());
    ShowAt(ScreenTexts[25], {Colour::Yellow, Colour::Black}, {2, 1},
           {.centre = true, .markup = true});
    const int16_t rows[] = {4, 5, 6, 7, 9, 10, 12};
    // Texts 28 to 34 go to the listed rows; 8 and 11 stay blank.
    for (int i = 0; i < 7; ++i)
        ShowAt(ScreenTexts[28 + i], {Colour::LightCyan, Colour::Black}, {rows[i], 1},
               {.markup = true});
    ContinuePrompt();
}
