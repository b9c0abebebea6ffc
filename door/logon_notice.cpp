// The log-on notice (norvx CONFIG /NOTICE[:days]): run by the host in its
// log-on sequence, it shows the caller what falls due for him and for all
// users in the next days, waits for a key and goes back. With nothing due
// it shows nothing and writes only the drop file back.
#include <algorithm>
#include <cctype>
#include "door/norvx.h"
#include "door/screen_text.h"
#include "reminders/due_days.h"

namespace {

constexpr char NoticeWord[] = "/NOTICE";
constexpr size_t NoticeWordLength = sizeof NoticeWord - 1;

// Texts of the notice, after the 63 of a LanguageTable. A language made
// before them lacks them: the English ones stand in.
enum NoticeText { Heading, Today, ForYou, ForAll, More, HowToReach, NoticeTextCount };
constexpr int FirstNoticeText = LanguageTextCount + 1;
const char* const EnglishNoticeTexts[NoticeTextCount] = {
    "Reminders due soon",
    "Today",
    "You",
    "All",
    "more in the door",
    "Open the Norvex door from the doors menu to add or review your reminders.",
};

constexpr int16_t FirstRow = 4, LastRow = 19, HowToReachRow = 21;
constexpr int16_t DateColumn = 2, WhoColumn = 14, MessageColumn = 20;
constexpr size_t MessageRoom = 80 - MessageColumn + 1;

struct NoticeItem {
    long day;
    bool forAll;
    std::string message;
};

struct DueForCaller {
    std::vector<NoticeItem> items;
    std::string language;  // of his latest own reminder, "" when he has none
};

// REMIND.DAT looked at without its lock, which a look must not create;
// what cannot be read is no notice, as a missing file is.
DueForCaller FindDue(long first, long last) {
    DueForCaller due;
    ReminderSnapshot snapshot;
    if (OpenReminderSnapshotUnlocked(snapshot).Status != ReminderFileStatus::Ok) return due;
    ReminderRecord record;
    while (NextReminder(snapshot, record)) {
        const bool own = AddressedTo(SessionInfo.FullName, record.Command);
        const bool forAll = !own && AddressedTo("ALL", record.Command);
        if (own) due.language = record.Language;
        long day = 0;
        if ((own || forAll) && FirstDueDay(record.Date, first, last, day))
            due.items.push_back({day, forAll, record.Message});
    }
    std::stable_sort(due.items.begin(), due.items.end(),
                     [](const NoticeItem& a, const NoticeItem& b) { return a.day < b.day; });
    return due;
}

// His own language where he left a reminder in one that loads, else the
// configured one (a failure there is the door's usual start-up error). A
// record's language is a bare name in the door's directory, as the door
// writes it.
void LoadCallersLanguage(const std::string& own) {
    const std::string name = Trimmed(own);
    LanguageTable texts;
    if (!name.empty() && name.find_first_of("/\\:") == std::string::npos &&
        LoadDoorLanguage(name, texts)) {
        ReminderSettings.LanguageName = name;
        ScreenTexts = texts;
        return;
    }
    LoadStartupLanguage();
}

std::vector<std::string> NoticeTexts(const std::string& language) {
    std::vector<std::string> texts;
    LoadLanguageTexts(language, FirstNoticeText, NoticeTextCount, texts);
    for (int n = 0; n < NoticeTextCount; ++n)
        if (texts[n].empty()) texts[n] = EnglishNoticeTexts[n];
    return texts;
}

void ShowItem(const NoticeItem& item, long today, int16_t row, const std::vector<std::string>& t) {
    const std::string when = item.day == today ? t[Today] : DayText(item.day, ReminderSettings.DateStyle);
    ShowAt(when, {Colour::LightCyan}, {row, DateColumn});
    ShowAt(item.forAll ? t[ForAll] : t[ForYou],
           {item.forAll ? Colour::LightMagenta : Colour::LightGreen}, {row, WhoColumn});
    ShowAt(item.message.substr(0, MessageRoom), {Colour::White}, {row, MessageColumn});
}

void DrawNotice(const std::vector<NoticeItem>& items, long today,
                const std::vector<std::string>& t) {
    ClearScreen(Colour::Black);
    ShowAt(t[Heading], {Colour::Yellow}, {2, 1}, {.centre = true});
    const size_t rows = LastRow - FirstRow + 1;
    const size_t shown = items.size() <= rows ? items.size() : rows - 1;
    for (size_t i = 0; i < shown; ++i)
        ShowItem(items[i], today, static_cast<int16_t>(FirstRow + i), t);
    if (shown < items.size())
        ShowAt("+" + std::to_string(items.size() - shown) + " " + t[More], {Colour::LightGrey},
               {LastRow, MessageColumn});
    ShowAt(t[HowToReach], {Colour::LightCyan}, {HowToReachRow, 1}, {.centre = true});
    KeyBuffer.clear();
    ShowContinuePrompt();
}

bool AllDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
}

}  // namespace

NoticeRequest TakeNoticeOption(std::vector<std::string>& words) {
    NoticeRequest request;
    for (auto word = words.begin(); word != words.end();) {
        const std::string upper = UpperCase(*word);
        if (upper.rfind(NoticeWord, 0) != 0 ||
            (upper.size() > NoticeWordLength && upper[NoticeWordLength] != ':')) {
            ++word;
            continue;
        }
        request.Wanted = true;
        if (upper.size() > NoticeWordLength) {
            const std::string days = upper.substr(NoticeWordLength + 1);
            if (AllDigits(days) && days.size() <= 3 && std::stoi(days) >= 1 &&
                std::stoi(days) <= MostNoticeDays)
                request.Days = std::stoi(days);
            else
                request.Problem = "/NOTICE: takes the days to look ahead, 1 to " +
                                  std::to_string(MostNoticeDays);
        }
        word = words.erase(word);
    }
    return request;
}

void RunNotice(int argc, char** argv, int days) {
    StartDoorSession(argc, argv);
    const long today = DayNumberToday();
    const DueForCaller due = FindDue(today, today + days - 1);
    if (due.items.empty()) CloseDoor("N");
    DetectTerminal();
    SetErrorLocation(0);
    LoadCallersLanguage(due.language);
    DrawNotice(due.items, today, NoticeTexts(ReminderSettings.LanguageName));
    Ask({.length = 1,
         .typed = {Colour::Black, Colour::Black},
         .at = {SameRow, SameColumn},
         .echo = false});
    CloseDoor("N");
}
