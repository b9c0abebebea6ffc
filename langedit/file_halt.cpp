#include "langedit/file_halt.h"

#include <cstring>

#include "langedit/colours.h"
#include "langedit/screen_io.h"
#include "langedit/work_file.h"

namespace {

constexpr int HaltRow = 17;

}  // namespace

void HaltOnFileError(const std::string& what, const std::string& name, int error) {
    RemoveWorkFile();
    EditorCursor(HaltRow, 1);
    EditorSayLines({"Unable to " + what + " \"" + name + "\" (" + std::strerror(error) +
                    ")... program halted !"},
                   NormalAttr);
    EndParlex(2);
}
