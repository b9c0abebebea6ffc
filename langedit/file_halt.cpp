#include "langedit/file_halt.h"

#include "langedit/colours.h"
#include "langedit/screen_io.h"
#include "langedit/work_file.h"
#include "platform/files.h"

namespace {

constexpr ScreenPosition HaltAt{17, 1};   // under the closing step's questions

}  // namespace

void HaltOnFileError(const std::string& what, const std::string& name, const FileResult& failed) {
    RemoveWorkFile();
    EditorCursor(HaltAt);
    EditorSayLines({"Unable to " + what + " \"" + name + "\" (" + FileErrorText(failed) +
                    ")... program halted !"},
                   NormalAttr);
    EndParlex(2);
}
