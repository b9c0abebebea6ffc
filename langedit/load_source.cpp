/*
 * Turns a source file into the work file the editor works on, and ends the program with a message
 * when that fails. LoadSourceToWorkFile does the file work and reports a status; LoadSource draws
 * the screen for that status. A return from LoadSource therefore means the work file is ready.
 * Entries are read and checked in memory first, and the work file is written only from a source
 * with no refused entry.
 */
#include "langedit/load_source.h"

#include <cstring>

#include <vector>

#include "langedit/banner.h"
#include "langedit/colours.h"
#include "langedit/screen_io.h"
#include "langedit/work_file.h"

namespace {

// The error box: its title row, the blue rows under it, and the Enter row.
constexpr int BoxLeft = 21, BoxWidth = 41, BoxRight = BoxLeft + BoxWidth - 1;
constexpr int TitleRow = 9, FirstBlueRow = 10, LastBlueRow = 16, EnterRow = 17;
constexpr int TextColumn = 22;
constexpr int ProblemRow = 11, WhatRow = 13, AdviceRow = 15;
// The last column of the box: 21 + 41 - 1 = 61.
constexpr ScreenPosition EnterMarkAt{EnterRow, 61};
constexpr ScreenPosition ShellAt{EnterRow + 2, 1};   // the shell goes on under the box
constexpr uint8_t BoxAttr = Attr(Colour::White, Colour::Blue);
constexpr uint8_t EnterAttr = Attr(Colour::White, Colour::Green);

// The default covers an overlong text, the refusal left once LoadSource has dealt with the file
// errors itself.
const char* WhatIsWrong(SourceStatus status) {
    switch (status) {
    case SourceStatus::BadMaxLength: return "Its maximum length is not 0 to 127.";
    case SourceStatus::NoClosingPair: return "It has no \", after its text.";
    default: return "His size is longer than authorized one.";
    }
}

[[noreturn]] void ErrorScreen(const SourceResult& result) {
    EditorClear(NormalAttr);
    DrawParlexBanner();
    EditorPut({TitleRow, BoxLeft}, "                Error !!!                ",
              Attr(Colour::White, Colour::Red));
    for (int row = FirstBlueRow; row <= LastBlueRow; ++row)
        EditorFill({row, BoxLeft}, BoxRight, BoxAttr);
    const std::string problem =
        "Problem with text in line #" + std::to_string(result.EntryNumber) + "...";
    EditorPut({ProblemRow, TextColumn}, problem, BoxAttr);
    EditorPut({WhatRow, TextColumn}, WhatIsWrong(result.Status), BoxAttr);
    EditorPut({AdviceRow, TextColumn}, "Correct this before running PARLEX!", BoxAttr);
    EditorPut({EnterRow, BoxLeft}, "                          <Enter> to end ", EnterAttr);
    // Writing the blank moves the cursor past the box, so it is put back on the mark before each
    // wait. The whole key is compared: a two-byte extended key never equals the single Enter byte.
    do {
        EditorPut(EnterMarkAt, " ", EnterAttr);
        EditorCursor(EnterMarkAt);
    } while (EditorReadKey() != std::string(1, char(KeyEnter)));
    EditorCursor(ShellAt);
    EndParlex(255);
}

}  // namespace

SourceResult LoadSourceToWorkFile(const std::string& sourceName,
                                  const std::string& workPath) {
    std::vector<EntryRecord> entries;
    SourceResult result = ReadSource(sourceName, entries);
    // Leaves before the work file is touched, so a mistyped source name does not disturb an
    // existing one.
    if (result.Status == SourceStatus::CannotOpen) return result;
    // Created before the refusal is known, as the refusal removes it: a
    // left-over work file is gone either way.
    if (const FileResult created = CreateWorkFile(workPath); !created) {
        // A failed creation replaces the status from reading, even a refused entry. The in-use
        // case is not a system error, so Error becomes 0 and LoadSource prints no strerror text
        // for it. Returning here also skips RemoveWorkFile, which leaves another session's file in
        // place.
        const bool inUse = created.error == WorkFileInUse;
        result.Status = inUse ? SourceStatus::WorkFileInUse : SourceStatus::WriteFailed;
        result.Error = inUse ? 0 : created.error;
        return result;
    }
    if (result.Status == SourceStatus::Ok) {
        if (const FileResult written = WriteWorkFile(entries); !written) {
            result.Status = SourceStatus::WriteFailed;
            result.Error = written.error;
        }
    }
    // Serves both a refused source and a failed write, so no partly written work file stays
    // behind.
    if (result.Status != SourceStatus::Ok) RemoveWorkFile();
    return result;
}

void LoadSource(const std::string& sourceName) {
    EditorClear(NormalAttr);
    DrawParlexBanner();
    const SourceResult result = LoadSourceToWorkFile(sourceName, WorkFileName);
    // The failing cases need no break, because EndParlex and ErrorScreen do not return. Statuses
    // without a case of their own are refused entries, which have an entry number to show.
    switch (result.Status) {
    case SourceStatus::Ok: return;
    case SourceStatus::CannotOpen:
        EditorSayLines({"Unable to open file \"" + sourceName + "\"... program halted !"},
                       NormalAttr);
        EndParlex(2);
    case SourceStatus::WriteFailed:
        EditorSayLines({std::string("Unable to write the work file ") + WorkFileName + " (" +
                        std::strerror(result.Error) + ")... program halted !"},
                       NormalAttr);
        EndParlex(2);
    case SourceStatus::WorkFileInUse:
        EditorSayLines({std::string("The work file ") + WorkFileName +
                        " is in use by another PARLEX session... program halted !"},
                       NormalAttr);
        EndParlex(2);
    default: ErrorScreen(result);
    }
}
