#include "langedit/parlex.h"

#include <cstdio>
#include <string>
#include <vector>

#include "langedit/colours.h"
#include "langedit/command_line.h"
#include "langedit/edit_session.h"
#include "langedit/file_search.h"
#include "langedit/load_source.h"
#include "langedit/screen_io.h"
#include "langedit/selection_box.h"
#include "langedit/usage_screen.h"

namespace {

bool HaveTerminal = false;

[[noreturn]] void NoMatch(const std::string& mask) {
    EditorClear(NormalAttr);
    EditorSayLines({"unable to find file(s) in " + mask + "... program halted !"}, NormalAttr);
    EndParlex(2);
}

void NeedTerminal() {
    if (HaveTerminal) return;
    std::fprintf(stderr, "parlex: the editor needs a terminal (80 x 25)\n");
    EndParlex(2);
}

// The source to edit next, read from the command line each time.
SourceChoice NextSource(const std::vector<std::string>& args) {
    SourceChoice choice = ChooseSource(args, DiskProbe());
    if (choice.kind == SourceChoice::Usage) ShowParlexUsage();
    if (choice.kind == SourceChoice::Search) {
        const std::vector<std::string> names = SearchFiles(choice.mask);
        if (names.empty()) NoMatch(choice.mask);
        NeedTerminal();
        choice.source = choice.directoryPart + RunSelectionBox(names);
    }
    return choice;
}

}  // namespace

int ParlexMain(int argc, char** argv) {
    HaveTerminal = EditorOpen();
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (;;) {
        EditorClear(NormalAttr);
        const SourceChoice choice = NextSource(args);
        NeedTerminal();
        LoadSource(choice.source);
        EditSession(choice.source);
        if (choice.kind == SourceChoice::Direct) {
            EditorClear(NormalAttr);
            EndParlex(0);
        }
    }
}
