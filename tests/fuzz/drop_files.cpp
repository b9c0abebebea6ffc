// Drop files as the host wrote them, the bytes as the files. NORVX_FUZZ_FILES
// names them, "|" between names: the first is the drop file the door is
// given, the others lie beside it; the input holds them in that order, cut
// at the separator of SplitInput. The reader the door picks for the name
// runs, then the session's write-back.
#include <string>
#include <vector>

#include "dropfiles/dropfile.h"
#include "dropfiles/getsys.h"
#include "dropfiles/kept.h"
#include "dropfiles/putsys.h"
#include "dropfiles/session.h"
#include "dropfiles/textdrop.h"
#include "platform/text.h"
#include "tests/fuzz/scratch_dir.h"

#ifndef NORVX_FUZZ_FILES
#error NORVX_FUZZ_FILES names the files of the target
#endif

namespace {

std::vector<std::string> FileNames() {
    std::vector<std::string> names;
    std::string all = NORVX_FUZZ_FILES;
    size_t start = 0;
    for (size_t bar; (bar = all.find('|', start)) != std::string::npos; start = bar + 1)
        names.push_back(all.substr(start, bar - start));
    names.push_back(all.substr(start));
    return names;
}

// The host's files a PCBoard record names may be anywhere: the write-back
// runs only for names inside the scratch directory.
bool InScratch(const std::string& name) {
    return name.find_first_of("/\\:") == std::string::npos && name.find("..") == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<std::string> names = FileNames();
    EnterScratchDirectory();
    ClearScratchDirectory();
    const std::vector<std::string> parts = SplitInput(data, size, names.size());
    for (size_t i = 0; i < names.size(); ++i) WriteScratchFile(names[i], parts[i]);

    SessionInfo = SessionInfoRecord{};
    DropFileKept kept;
    SessionInfo.DropFilePath = UpperCase(names[0]);
    const DropFileChoice choice = ChooseDropFileReader(SessionInfo.DropFilePath);
    FUZZ_CHECK(choice.reader != nullptr);
    DropFileState state;
    state.DoorTitle = "Norvex";
    if (!choice.reader(state, kept).Ok()) return 0;
    FUZZ_CHECK(SessionInfo.DropFileKind >= 1 && SessionInfo.DropFileKind <= 11);
    if (!InScratch(SessionInfo.UserFilePath) || !InScratch(SessionInfo.CallerLogBase)) return 0;
    WriteDropFile(state, kept);
    return 0;
}
