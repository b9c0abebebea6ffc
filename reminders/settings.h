// The door's items of NORVX.CFG, after the framework's lines. One parser
// serves the door and the poster; each says how strictly it reads.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_result.h"

struct ReminderSettingsRecord {
    std::string MessageBase;
    std::string LanguageName;
    std::string DateStyle;
    int32_t SysopLevel = 0;
    bool LogActivity = false;   // "Y" after upper-casing, as every yes/no item
    bool ShowGoodUser = false;
};

enum class SettingsFault { None, TooFewItems, BadSysopLevel, BadDateStyle };

// How many items a caller needs (from MessageBase on; 5 ends at
// LogActivity) and whether the sysop level and the date style are checked.
// An item not read, or not checked, is left as `settings` held it.
struct SettingsReading {
    size_t Items;
    bool CheckValues;
};
// The door uses all six and must refuse a level or style it cannot use.
inline constexpr SettingsReading DoorSettingsReading{6, true};
// The poster uses none but the base, language, style and log setting, and
// posts whatever the others hold.
inline constexpr SettingsReading PosterSettingsReading{5, false};

// The items from the lines after the framework's lines; `settings` changes
// only when the result is None.
SettingsFault ParseReminderSettings(const std::vector<std::string>& lines,
                                    ReminderSettingsRecord& settings,
                                    const SettingsReading& reading = DoorSettingsReading);
// A whole configuration file: its four framework lines (six when line 1
// names GTUSER.BBS) taken as whole lines, then the items the poster's way.
// `File` says why the file could not be read (Fault is then None).
struct SettingsFileResult {
    SettingsFault Fault = SettingsFault::None;
    FileResult File;
};
SettingsFileResult ReadSettingsFile(const std::string& name, ReminderSettingsRecord& settings);
const char* SettingsFaultText(SettingsFault fault);
// The error number the door ends with for a fault.
int16_t SettingsFaultCode(SettingsFault fault);
// "Y" after upper-casing.
bool IsYes(const std::string& setting);
