// The main menu: its keys depend on whether the caller is at sysop level.
#include "door/norvx.h"
#include "door/screen_text.h"

namespace {

// Draws the menu, reads one key and runs the matching screen, for as long as the session lasts.
// MainMenu hands the same MenuKeys to DrawMenu and Dispatch, so the keys shown are the keys
// obeyed. The way out is ExitDoor, which does not return.
constexpr int16_t ChoiceColumn = 22;

void DrawMenu(const MenuKeys& keys) {
    ClearScreen(Colour::Black);
    DrawPanel(6, 14);
    DrawFrame({.topLeft = {5, 20},
               .bottomRight = {12, 62},
               .frame = {Colour::Yellow, Colour::Green},
               .fill = {Colour::Green, Colour::Green}});
    auto choice = [](const std::string& key, const std::string& label, int16_t row) {
        ShowAt("}" + key + ")} " + label, {Colour::Black, Colour::Green}, {row, ChoiceColumn},
               {.markup = true});
    };
    choice("1", ScreenTexts[1], 6);
    choice("2", ScreenTexts[2], 7);
    choice("3", ScreenTexts[3], 8);
    // Without the sysop choice row 9 stays empty; exit and language keep their rows but move to
    // keys 4 and 5.
    if (keys.SysopChoice) choice(keys.SysopKey, ScreenTexts[4], 9);
    choice(keys.ExitKey, ScreenTexts[5], 10);
    choice(keys.LanguageKey, ScreenTexts[54], 11);
}

void SayNoSuchChoice() {
    ShowAt(ScreenTexts[39], {Colour::LightRed, Colour::Black}, {14, 29});
    WaitSeconds(1);
    // Wipes columns 29 to 46, so the message has to fit in 18 characters.
    ShowAt(std::string(18, ' '), {Colour::LightRed, Colour::Black}, {14, 29});
}

// Runs the chosen screen; false for a key that is no choice.
bool Dispatch(const FieldAnswer& choice, const MenuKeys& keys) {
    // SysopKey is "" for ordinary callers; testing SysopChoice first keeps an empty answer from
    // matching it.
    const std::string& answer = choice.text;
    if (answer == "1") {
        ShowInfoScreen();
    } else if (answer == "2") {
        EnterReminder();
    } else if (answer == "3") {
        ReviewOwnReminders();
    } else if (keys.SysopChoice && answer == keys.SysopKey) {
        ReviewAllReminders();
    } else if (answer == keys.ExitKey || choice.timedOut) {
        ExitDoor();
    } else if (answer == keys.LanguageKey) {
        ChooseLanguage();
    } else {
        return false;
    }
    return true;
}

}  // namespace

MenuKeys MenuKeysFor(int32_t securityLevel, int32_t sysopLevel) {
    if (securityLevel >= sysopLevel) return {true, "4", "5", "6"};
    return {false, "", "4", "5"};
}

void MainMenu() {
    for (;;) {
        // Worked out anew after each screen; a wrong key stays in the inner loop and does not
        // redraw the menu.
        const MenuKeys keys = MenuKeysFor(SessionInfo.SecurityLevel, ReminderSettings.SysopLevel);
        DrawMenu(keys);
        for (;;) {
            const FieldAnswer choice = Ask({.length = 1,
                                            .typed = {Colour::LightGrey, Colour::Black},
                                            .at = {13, 31},
                                            .echo = false,
                                            .promptColours = {Colour::LightCyan, Colour::Black}});
            if (Dispatch(choice, keys)) break;
            SayNoSuchChoice();
        }
    }
}
