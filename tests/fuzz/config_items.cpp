// The configuration file: the door's items read as a list, and the whole
// file as the poster reads it.
#include <string>
#include <vector>

#include "door/norvx.h"
#include "platform/files.h"
#include "tests/fuzz/scratch_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EnterScratchDirectory();
    WriteScratchFile("NORVX.CFG", data, size);
    std::vector<std::string> lines;
    FUZZ_CHECK(ReadTextLines("NORVX.CFG", lines));

    // Every item moves the reading on, so a list always ends.
    size_t line = 0, column = 0, items = 0;
    std::string item;
    while (NextListItem(lines, line, column, item)) {
        FUZZ_CHECK(line < lines.size() ? column <= lines[line].size() : column == 0);
        FUZZ_CHECK(item.size() <= size);
        FUZZ_CHECK(++items <= size + 1);
    }

    // The door's items (all six checked), and the poster's reading.
    ReminderSettingsRecord settings;
    if (ParseReminderSettings(lines, settings) == SettingsFault::None)
        FUZZ_CHECK(DateStyleKnown(settings.DateStyle));
    FUZZ_CHECK(ReadSettingsFile("NORVX.CFG", settings).File);
    return 0;
}
