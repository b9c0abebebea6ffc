#include "langedit/closing_step.h"

#include <cerrno>

#include "langedit/banner.h"
#include "langedit/colours.h"
#include "langedit/compile_step.h"
#include "langedit/file_halt.h"
#include "langedit/screen_io.h"
#include "langedit/source_save.h"
#include "langedit/work_file.h"

namespace {

constexpr uint8_t QuestionAttr = Attr(Colour::White, Colour::Blue);
constexpr ScreenPosition SaveQuestionAt{15, 26}, CompileQuestionAt{15, 28};
constexpr ScreenPosition WorkingAt{11, 36}, SignAt{12, 40};
// *, single vertical line, *, /, *, single horizontal line, *, backslash.
constexpr char SignCycle[8] = {'*', '\xB3', '*', '/', '*', '\xC4', '*', '\\'};

// Y or Enter say yes, N says no; every other key is ignored.
bool Ask(ScreenPosition at, const char* question) {
    EditorPut(at, question, QuestionAttr);
    for (;;) {
        const std::string key = EditorReadKey();
        const char c = key.size() == 1 ? key[0] : '\0';
        if (c == 'Y' || c == 'y' || c == KeyEnter) return true;
        if (c == 'N' || c == 'n') return false;
    }
}

void ShowSign(size_t record) {
    EditorPut(SignAt, std::string(1, SignCycle[record % 8]),
              Attr(Colour::LightGreen, Colour::Black));
    EditorFlush();
}

void ShowWorking() {
    EditorPut(WorkingAt, "Working...", Attr(Colour::LightRed, Colour::Black, true));
}

}  // namespace

void SaveAndCompile(const std::string& sourceName, bool modified) {
    DrawParlexBanner();
    if (modified && Ask(SaveQuestionAt, "Save modifications ? (Y/n) ")) {
        std::vector<EntryRecord> entries;
        if (const FileResult read = ReadWorkFile(entries); !read)
            HaltOnFileError("read", WorkFileName, read);
        ShowWorking();
        if (const FileResult saved = RewriteSource(sourceName, entries, ShowSign); !saved)
            HaltOnFileError("save", sourceName, saved);
    }
    EditorClearRows(WorkingAt.row, SignAt.row, NormalAttr);
    EditorClearRows(SaveQuestionAt.row, SaveQuestionAt.row, NormalAttr);
    if (Ask(CompileQuestionAt, "Compil language ? (Y/n) ")) {
        ShowWorking();
        if (const FileResult compiled = CompileWorkFile(sourceName, ShowSign); !compiled)
            HaltOnFileError("compile", sourceName, compiled);
    }
    RemoveWorkFile();
}
