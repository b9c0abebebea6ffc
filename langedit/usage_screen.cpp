/*
 * Builds the help text as a plain list of lines, then puts it on a cleared screen and ends the
 * program. Keeping the list apart from the screen calls lets a caller have the text without
 * touching the terminal.
 */
#include "langedit/usage_screen.h"

#include "langedit/banner.h"
#include "langedit/colours.h"
#include "langedit/screen_io.h"

std::vector<std::string> ParlexUsageLines() {
    return {
        std::string(ParlexName) + " - " + ParlexCredit + " - Freeware",
        "",
        "usage: parlex [[[path][lng_file][.lng]]|[/?]]",
        "",
        "if launching without any parameter, the program try to find",
        "all .lng files in the current directory and display them, if",
        "any found, in a selection box. Then you can select one.",
        "",
        "You can also specified a path without file name, so the search",
        "of .lng files is made in this directory.",
        "",
        "You can specified too a specific file name with or without any",
        "path and/or extension (default is .lng) which is, in this case,",
        "open directly for editing. If extension is empty _ADD_ the final",
        "point in the file name.",
        "",
        "You can also used /? which display this help",
    };
}

// Declared noreturn, so EndParlex has to stay the last call and must not come back.
void ShowParlexUsage() {
    EditorClear(NormalAttr);
    EditorSayLines(ParlexUsageLines(), NormalAttr);
    EndParlex(1);
}
