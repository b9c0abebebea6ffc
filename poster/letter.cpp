// REMINDER.OUT, the letter MSGFORM posts: a mailbox drawing around texts
// 40-42 of the reminder's own language, then the message.
#include "poster/norvxmsg.h"

std::vector<std::string> LetterLines(const LanguageTable& texts, const std::string& message) {
    return {
        "NORVEX",
        texts[40],
        " ________________________",
        "/\\                       \\",
        texts[41],
        "  |                       |",
        texts[42],
        "  |   ____________________|_",
        "   \\_/_____________________/",
        "",
        "                              -=-=-=-=-=-=-=-=-=-",
        message,
        "",
        "---",
        "* NORVEX *",
    };
}
