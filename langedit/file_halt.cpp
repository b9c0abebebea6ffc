#include "langedit/file_halt.h"

#include <cstring>

#include "langedit/colours.h"
#include "langedit/screen_io.h"
#include "langedit/work_file.h"

namespace {

constexpr ScreenPosition HaltAt{17, 1};   // under the closing step's questions

}  // namespace

void HaltOnFileError(const std::string& what, const std::string& name, int error) {
    RemoveWorkFile();
    EditorCursor(HaltAt);
    EditorSayLines({"Unable to " + what + " \"" + name + "\" (" + std::strerror(error) +
                    ")... program halted !"},
                   NormalAttr);
    EndParlex(2);
}
