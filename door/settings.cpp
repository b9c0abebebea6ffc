// The door's reading of its configuration items through the framework.
#include "door/norvx.h"
#include "framework/vestra.h"

ReminderSettingsRecord ReminderSettings;

void ReadDoorSettings() {
    SetErrorLocation(0);
    std::vector<std::string> lines;
    std::string line;
    // The items may run over any number of lines.
    while (ConfigReadLine(line)) lines.push_back(line);
    ConfigClose();
    const SettingsFault fault = ParseReminderSettings(lines, ReminderSettings);
    if (fault == SettingsFault::None) return;
    RaiseErrorAbout(SettingsFaultCode(fault),
                    std::string("the configuration file: ") + SettingsFaultText(fault));
}
