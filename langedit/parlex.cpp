/*
 * Runs the program from command line to exit. Options are answered first on the standard streams;
 * after that the terminal is opened and a loop chooses a source, loads it into the work file and
 * edits it. A source named directly ends the program after one session, while a search brings the
 * box back with the directory read anew. Errors leave through EndParlex, so the terminal is given
 * back on those paths too.
 */
#include "langedit/parlex.h"

#include <cstdio>
#include <string>
#include <vector>

#include "langedit/banner.h"
#include "langedit/colours.h"
#include "langedit/command_line.h"
#include "langedit/edit_session.h"
#include "langedit/file_search.h"
#include "langedit/load_source.h"
#include "langedit/screen_io.h"
#include "langedit/selection_box.h"
#include "langedit/usage_screen.h"
#include "platform/version.h"

namespace {

// Set once from EditorOpen, before the loop, and read by NeedTerminal.
bool HaveTerminal = false;

constexpr int UsageError = 2;

const char* const HelpText =
    "usage: parlex [path | file[.lng] | mask]\n"
    "       parlex /?          the usage screen\n"
    "       parlex --help | --version\n"
    "\n"
    "The Norvex language editor: a full-screen editor (80 x 25) for the door's\n"
    ".lng language files, which it also compiles into the .cpl and .idx files\n"
    "the door and the poster read.\n"
    "\n"
    "  (nothing)     pick a .lng file of this directory from a box\n"
    "  path/         the same in another directory\n"
    "  'F*.lng'      only the names that match (* and ?, any case)\n"
    "  FRENCH[.lng]  edit this file\n"
    "\n"
    "Exit: 0 done, 1 after the usage screen, 2 no file, a file that cannot be\n"
    "read or saved, or a usage error, 255 a text longer than its maximum.\n"
    "See parlex(1) and norvex-lng(5).\n";

// --help, --version and unknown options are answered on the standard
// streams, without a terminal; -1 when the editor should start.
int AnswerOptions(const std::vector<std::string>& args) {
    // Help is looked for among all arguments before anything else, so "parlex -x --help" prints
    // the help and returns 0 instead of refusing -x.
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::fputs(HelpText, stdout);
            return 0;
        }
    }
    if (!args.empty() && args[0] == "--version") {
        std::printf("parlex (Norvex) %s (%s)\n", NorvexPackageVersion, ParlexName);
        return 0;
    }
    for (const std::string& arg : args) {
        // A lone "-" is not taken as an option and goes on to ChooseSource.
        if (arg.size() > 1 && arg[0] == '-') {
            std::fprintf(stderr, "parlex: unknown option %s\nTry 'parlex --help'.\n", arg.c_str());
            return UsageError;
        }
    }
    return -1;
}

// Works without a terminal as well: EditorSayLines then prints to standard output.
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
        // Checked after the search, so an empty result is reported as such even when there is no
        // terminal for the box.
        NeedTerminal();
        // The box returns a bare name, as SearchFiles lists names without their path; the
        // directory has to be put back in front.
        choice.source = choice.directoryPart + RunSelectionBox(names);
    }
    return choice;
}

}  // namespace

int ParlexMain(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (const int answered = AnswerOptions(args); answered >= 0) return answered;
    // Opened after the options are answered, so --help and --version leave the terminal alone.
    HaveTerminal = EditorOpen();
    for (;;) {
        EditorClear(NormalAttr);
        const SourceChoice choice = NextSource(args);
        // The search branch has checked this already; a directly named file reaches its first
        // check here, before LoadSource clears and draws.
        NeedTerminal();
        LoadSource(choice.source);
        EditSession(choice.source);
        if (choice.kind == SourceChoice::Direct) {
            EditorClear(NormalAttr);
            EndParlex(0);
        }
    }
}
