// Items of a comma-separated list, as the configuration file and the date
// and language lines of REMIND.DAT are read.
#include "reminders/list_items.h"

namespace {

std::string WithoutTrailingBlanks(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace

bool NextListItem(const std::vector<std::string>& lines, size_t& line, size_t& column,
                  std::string& item) {
    if (line >= lines.size()) return false;
    const std::string& text = lines[line];
    size_t at = text.find_first_not_of(' ', column);
    if (at == std::string::npos) at = text.size();
    if (at < text.size() && text[at] == '"') {
        const size_t close = text.find('"', at + 1);
        item = text.substr(at + 1, (close == std::string::npos ? text.size() : close) - at - 1);
        at = close == std::string::npos ? text.size() : close + 1;
        at = text.find(',', at);
        if (at == std::string::npos) at = text.size();
    } else {
        size_t end = text.find(',', at);
        if (end == std::string::npos) end = text.size();
        item = WithoutTrailingBlanks(text.substr(at, end - at));
        at = end;
    }
    // A comma that ends its line leads on to the next line, not to an
    // empty item.
    if (at < text.size()) ++at;
    if (text.find_first_not_of(' ', at) == std::string::npos) {
        ++line;
        column = 0;
    } else {
        column = at;
    }
    return true;
}

std::string ListItemOf(const std::string& line) {
    size_t at = 0, column = 0;
    std::string item;
    NextListItem({line}, at, column, item);
    return item;
}
