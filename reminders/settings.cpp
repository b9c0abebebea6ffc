// The door's configuration items, read after the framework's lines.
#include "reminders/settings.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include "dropfiles/drop_file_path.h"
#include "platform/error_codes.h"
#include "platform/text_lines.h"
#include "platform/files.h"
#include "platform/text.h"
#include "reminders/date_parts.h"
#include "reminders/list_items.h"

namespace {

constexpr size_t ItemCount = 6;

// A whole signed 32-bit number, blanks around it allowed; anything else
// would quietly make every caller a sysop at level 0.
bool ParseLevel(const std::string& text, int32_t& level) {
    // Blank means the space character alone: a tab makes the item fail, as does an item that is
    // empty or all spaces.
    size_t at = text.find_first_not_of(' ');
    if (at == std::string::npos) return false;
    bool negative = false;
    // At most one sign is taken and a digit must follow it at once, so "- 5" and "+-5" are
    // refused.
    if (text[at] == '+' || text[at] == '-') negative = text[at++] == '-';
    if (at >= text.size() || text[at] < '0' || text[at] > '9') return false;
    long long value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = value * 10 + (text[at] - '0');
        // 2147483648 is let through because it is the magnitude of the lowest level, -2147483648.
        // Stopping inside the loop also keeps a long run of digits from overflowing `value`.
        if (value > static_cast<long long>(INT32_MAX) + 1) return false;
    }
    if (text.find_first_not_of(' ', at) != std::string::npos) return false;
    if (negative) value = -value;
    // Without a minus sign, 2147483648 got past the loop's limit and is refused here.
    if (value > INT32_MAX || value < INT32_MIN) return false;
    level = static_cast<int32_t>(value);
    return true;
}

}  // namespace

SettingsFault ParseReminderSettings(const std::vector<std::string>& lines,
                                    ReminderSettingsRecord& settings,
                                    const SettingsReading& reading) {
    std::string items[ItemCount];
    // A larger request is cut to the size of `items`; entries beyond `wanted` stay empty strings.
    const size_t wanted = std::min(reading.Items, ItemCount);
    size_t line = 0, column = 0;
    for (size_t i = 0; i < wanted; ++i)
        if (!NextListItem(lines, line, column, items[i])) return SettingsFault::TooFewItems;
    // Everything goes into a copy, so that a level or style refused further down leaves the
    // caller's `settings` whole.
    ReminderSettingsRecord read = settings;
    read.MessageBase = items[0];
    read.LanguageName = items[1];
    read.DateStyle = items[2];
    // Unchecked, the text is not parsed at all and the old level stays. Checked, at least four
    // items must be wanted, since an unread one is empty and fails.
    if (reading.CheckValues && !ParseLevel(items[3], read.SysopLevel))
        return SettingsFault::BadSysopLevel;
    read.LogActivity = IsYes(items[4]);
    // With five items read, items[5] is empty, and assigning it would turn the caller's
    // ShowGoodUser off.
    if (wanted > 5) read.ShowGoodUser = IsYes(items[5]);
    if (reading.CheckValues && !DateStyleKnown(read.DateStyle)) return SettingsFault::BadDateStyle;
    settings = read;
    return SettingsFault::None;
}

SettingsFileResult ReadSettingsFile(const std::string& name, ReminderSettingsRecord& settings) {
    std::string bytes;
    if (const FileResult read = ReadWholeFile(name, bytes); !read) return {SettingsFault::None, read};
    // Split as the framework splits it for the door, whatever the line ends.
    const std::vector<std::string> lines = SplitTextLines(bytes);
    const size_t skip = FrameworkLineCount(lines);
    // Has to come before the tail is built, because `begin() + skip` beyond the end is undefined.
    if (lines.size() < skip) return {SettingsFault::TooFewItems, {}};
    const std::vector<std::string> tail(lines.begin() + skip, lines.end());
    return {ParseReminderSettings(tail, settings, PosterSettingsReading), {}};
}

const char* SettingsFaultText(SettingsFault fault) {
    switch (fault) {
        case SettingsFault::None: return "";
        case SettingsFault::TooFewItems: return "fewer than six door items";
        case SettingsFault::BadSysopLevel: return "the sysop level is not a whole number";
        case SettingsFault::BadDateStyle: return "the date style is neither E nor U";
    }
    return "";
}

int16_t SettingsFaultCode(SettingsFault fault) {
    switch (fault) {
        case SettingsFault::None: return 0;
        case SettingsFault::TooFewItems: return ErrorCode::InputPastEnd;
        case SettingsFault::BadSysopLevel: return ErrorCode::TypeMismatch;
        case SettingsFault::BadDateStyle: return ErrorCode::IllegalFunctionCall;
    }
    return 0;
}

// The whole item must be that one letter: "y" is yes, "YES" is no.
bool IsYes(const std::string& setting) { return UpperCase(setting) == "Y"; }
