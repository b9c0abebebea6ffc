#include "langedit/closing_step.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "langedit/banner.h"
#include "langedit/colours.h"
#include "langedit/compile_step.h"
#include "langedit/screen_io.h"
#include "langedit/source_save.h"
#include "langedit/work_file.h"
#include "platform/files.h"

namespace {

constexpr uint8_t QuestionAttr = Attr(Colour::White, Colour::Blue);
constexpr int QuestionRow = 15, WorkingRow = 11, SignRow = 12, SignCol = 40;
constexpr int HaltRow = 17;
// *, single vertical line, *, /, *, single horizontal line, *, backslash.
constexpr char SignCycle[8] = {'*', '\xB3', '*', '/', '*', '\xC4', '*', '\\'};

// Y or Enter say yes, N says no; every other key is ignored.
bool Ask(int col, const char* question) {
    EditorPut(QuestionRow, col, question, QuestionAttr);
    for (;;) {
        const std::string key = EditorReadKey();
        const char c = key.size() == 1 ? key[0] : '\0';
        if (c == 'Y' || c == 'y' || c == KeyEnter) return true;
        if (c == 'N' || c == 'n') return false;
    }
}

void ShowSign(size_t record) {
    EditorPut(SignRow, SignCol, std::string(1, SignCycle[record % 8]),
              Attr(Colour::LightGreen, Colour::Black));
    EditorFlush();
}

void ShowWorking() {
    EditorPut(WorkingRow, 36, "Working...", Attr(Colour::LightRed, Colour::Black, true));
}

}  // namespace

void HaltOnFileError(const std::string& what, const std::string& name, int error) {
    std::remove(ResolvePath(WorkFileName).c_str());
    EditorCursor(HaltRow, 1);
    EditorSayLines({"Unable to " + what + " \"" + name + "\" (" + std::strerror(error) +
                    ")... program halted !"},
                   NormalAttr);
    EndParlex(2);
}

void SaveAndCompile(const std::string& sourceName, bool modified) {
    DrawParlexBanner();
    if (modified && Ask(26, "Save modifications ? (Y/n) ")) {
        std::vector<EntryRecord> entries;
        if (!ReadWorkFile(WorkFileName, entries)) HaltOnFileError("read", WorkFileName, EIO);
        ShowWorking();
        if (int error = RewriteSource(sourceName, entries, ShowSign))
            HaltOnFileError("save", sourceName, error);
    }
    EditorClearRows(WorkingRow, SignRow, NormalAttr);
    EditorClearRows(QuestionRow, QuestionRow, NormalAttr);
    if (Ask(28, "Compil language ? (Y/n) ")) {
        ShowWorking();
        if (int error = CompileWorkFile(WorkFileName, sourceName, ShowSign))
            HaltOnFileError("compile", sourceName, error);
    }
    std::remove(ResolvePath(WorkFileName).c_str());
}
