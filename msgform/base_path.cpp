/*
 * Joins a bare base name to the configured directory and hands back other names unchanged, without
 * looking whether the base exists.
 */
#include "msgform/base_path.h"

#include <cctype>

namespace {

bool HasDirectory(const std::string& name) {
    if (name.find_first_of("/\\") != std::string::npos) return true;
    return name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]));
}

}  // namespace

std::string JamBasePath(const std::string& base, const char* baseDir) {
    if (HasDirectory(base) || !baseDir || !*baseDir) return base;
    std::string dir = baseDir;
    // Both /bbs and /bbs/ turn MAIN into /bbs/MAIN.
    if (dir.back() != '/' && dir.back() != '\\') dir += '/';
    return dir + base;
}
