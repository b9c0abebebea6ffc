// The door's configuration file: the framework's lines first, then the
// door's own items, read line by line by the door.
#include <algorithm>
#include <vector>
#include "dropfiles/textdrop.h"
#include "framework/session_internal.h"
#include "framework/vestra.h"
#include "platform/files.h"
#include "platform/text.h"

namespace {

std::vector<std::string> Lines;
size_t NextLine = 0;
std::string LaterName;   // command-line local mode: opened on first read

// The lines a normal start-up reads, so the door finds its items where it
// would in a remote session.
void PassOverFrameworkLines() {
    NextLine = std::min(FrameworkLineCount(Lines), Lines.size());
}

}  // namespace

void ConfigOpen(const std::string& name) {
    Lines.clear();
    NextLine = 0;
    LaterName.clear();
    std::string bytes;
    if (const FileResult read = ReadWholeFile(name, bytes); !read)
        RaiseFileErrorAbout(read, "the configuration file " + name);
    Lines = SplitTextLines(bytes);
}

void ConfigOpenLater(const std::string& name) {
    Lines.clear();
    NextLine = 0;
    LaterName = name;
}

bool ConfigHasLine() { return NextLine < Lines.size(); }

std::string ConfigTakeLine() {
    if (!ConfigHasLine())
        RaiseErrorAbout(ErrorCode::InputPastEnd, "the configuration file ends before the framework's lines "
                            "(drop file, BBS name, sysop's first and last name) are complete");
    return Lines[NextLine++];
}

bool ConfigReadLine(std::string& line) {
    if (!LaterName.empty()) {
        const std::string name = LaterName;
        ConfigOpen(name);
        PassOverFrameworkLines();
    }
    if (!ConfigHasLine()) return false;
    line = Lines[NextLine++];
    return true;
}

void ConfigClose() {
    Lines.clear();
    NextLine = 0;
    LaterName.clear();
}
