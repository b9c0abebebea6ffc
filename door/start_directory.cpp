// The door keeps its files in the directory it starts in, which should be
// the one that holds its configuration.
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include "door/norvx.h"
#include "platform/files.h"

namespace {

std::string RealPath(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

}  // namespace

std::string CurrentDirectory() {
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) ? buffer : ".";
}

std::string ConfigurationDirectoryElsewhere(const std::string& configName) {
    const std::string path = ResolvePath(configName);
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return "";
    const std::string folder = RealPath(slash == 0 ? "/" : path.substr(0, slash));
    if (folder.empty() || folder == RealPath(".")) return "";
    return folder;
}
