/*
 * Cuts a text into lines in one forward pass, looking past each CR for the LF that may belong to
 * it.
 */
#include "platform/text_lines.h"

#include <algorithm>

std::vector<std::string> SplitTextLines(const std::string& bytes) {
    const size_t size = std::min(bytes.find('\x1A'), bytes.size());
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < size) {
        const size_t end = std::min(bytes.find_first_of("\r\n", start), size);
        lines.push_back(bytes.substr(start, end - start));
        start = end + 1;
        if (end >= size || bytes[end] == '\n') continue;
        // In "a\r\r\nb" the LF at 3 moves start to 4; in "a\r\rb" none follows, so the second CR
        // ends an empty line.
        const size_t afterCrs = bytes.find_first_not_of('\r', end);
        if (afterCrs < size && bytes[afterCrs] == '\n') start = afterCrs + 1;
    }
    return lines;
}
