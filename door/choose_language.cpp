// The language menu: eight fixed languages, looked up as bare names in the
// current directory.
#include "door/norvx.h"
#include "door/screen_text.h"
#include "platform/gcc_warnings.h"

namespace {

struct LanguageChoice {
    char key;
    const char* name;
    int text;
};

constexpr LanguageChoice Languages[] = {
    {'A', "SYSOP", 36},   {'B', "ENGLISH", 55}, {'C', "FRENCH", 56},  {'D', "GERMAN", 57},
    {'E', "SPANISH", 58}, {'F', "ITALIAN", 59}, {'G', "RUSSIAN", 60}, {'H', "JETHRO", 62},
};

void DrawLanguageMenu() {
    ClearScreen(Colour::Black);
    DrawPanel(4, 11);
    DrawFrame({.topLeft = {4, 24},
               .bottomRight = {13, 54},
               .frame = {Colour::Yellow, Colour::Cyan},
               .fill = {Colour::Cyan, Colour::Cyan}});
    int16_t row = 5;
    for (const LanguageChoice& choice : Languages) {
        const char lower = static_cast<char>(choice.key - 'A' + 'a');
NORVX_RESTRICT_FALSE_POSITIVE_BEGIN
        ShowAt("}" + std::string(1, lower) + ")} " + ScreenTexts[choice.text],
               {Colour::Black, Colour::Cyan}, {row, 26}, {.newline = true, .markup = true});
NORVX_RESTRICT_FALSE_POSITIVE_END
        row = 0;
    }
}

}  // namespace

std::string LanguageForKey(const std::string& answer) {
    const std::string upper = UpperCase(answer);
    for (const LanguageChoice& choice : Languages)
        if (upper == std::string(1, choice.key)) return choice.name;
    return "";
}

// A language whose files are missing or damaged leaves the current one in
// place, unlogged, rather than blank screens.
void ChooseLanguage() {
    SetErrorLocation(0);
    DrawLanguageMenu();
    const FieldAnswer key = Ask({.length = 1,
                                 .typed = {Colour::Black, Colour::Black},
                                 .at = {SameRow, SameColumn},
                                 .echo = false,
                                 .timeout = 60});
    // A time-out's empty text names no language: the current one stays.
    const std::string name = LanguageForKey(key.text);
    if (name.empty()) return;
    LanguageTable texts = ScreenTexts;
    if (!LoadDoorLanguage(name, texts)) return;
    ReminderSettings.LanguageName = name;
    if (ReminderSettings.LogActivity) LogOrReport(LogLanguageChange(name));
    ScreenTexts = texts;
}
