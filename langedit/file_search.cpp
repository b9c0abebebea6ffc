#include "langedit/file_search.h"

#include <dirent.h>

#include <cctype>
#include <cstring>

#include "platform/files.h"

namespace {

bool SameLetter(char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
}

bool IsSeparator(char c) { return c == '\\' || c == '/' || c == ':'; }

}  // namespace

bool MaskMatches(const std::string& pattern, const std::string& name) {
    // Greedy match with one step back to the last "*".
    size_t p = 0, n = 0, star = std::string::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || SameLetter(pattern[p], name[n]))) {
            ++p;
            ++n;
        } else if (star != std::string::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

std::vector<std::string> SearchFiles(const std::string& mask) {
    size_t split = mask.size();
    while (split > 0 && !IsSeparator(mask[split - 1])) --split;
    const std::string pattern = mask.substr(split);
    const std::string directory = ResolvePath(mask.substr(0, split));

    std::vector<std::string> names;
    DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
    if (!dir) return names;
    while (const dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        if (MaskMatches(pattern, entry->d_name)) names.emplace_back(entry->d_name);
    }
    closedir(dir);
    return names;
}
