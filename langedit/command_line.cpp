#include "langedit/command_line.h"

#include <sys/stat.h>

#include "platform/files.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/' || c == ':'; }

// The name after its last separator.
std::string LastComponent(const std::string& name) {
    size_t at = name.size();
    while (at > 0 && !IsSeparator(name[at - 1])) --at;
    return name.substr(at);
}

std::string DirectoryPart(std::string name) {
    while (!name.empty() && !IsSeparator(name.back())) name.pop_back();
    return name;
}

// A Linux-style path gets a slash, anything else the DOS backslash.
char SeparatorFor(const std::string& name) {
    return name.find('/') != std::string::npos && name.find('\\') == std::string::npos
               ? '/' : '\\';
}

SourceChoice Direct(const std::string& source) {
    return {SourceChoice::Direct, source, "", ""};
}

SourceChoice Search(const std::string& directoryPart, const std::string& mask) {
    return {SourceChoice::Search, "", directoryPart, mask};
}

// "NAME." is DOS for the file NAME without an extension.
std::string WithoutFinalDot(const std::string& name, const FileProbe& probe) {
    return probe.isFile(name) ? name : name.substr(0, name.size() - 1);
}

bool StatIs(const std::string& name, mode_t type) {
    struct stat st;
    return stat(ResolvePath(name).c_str(), &st) == 0 && (st.st_mode & S_IFMT) == type;
}

}  // namespace

SourceChoice ChooseSource(const std::vector<std::string>& args, const FileProbe& probe) {
    if (args.size() > 1 || (args.size() == 1 && args[0] == "/?")) return {};
    const std::string name = args.empty() || args[0].empty() ? DefaultMask : args[0];
    const char last = name.back();
    if (last == '\\' || last == '/') return Search(name, name + DefaultMask);
    if (name.find('*') != std::string::npos) return Search(DirectoryPart(name), name);
    const bool directory = probe.isDirectory(name);
    if (LastComponent(name).find('.') != std::string::npos && !directory)
        return Direct(name.back() == '.' ? WithoutFinalDot(name, probe) : name);
    if (probe.isFile(name)) return Direct(name);
    // The extension defaults to .lng, as the usage screen promises.
    if (!directory && probe.isFile(name + ".lng")) return Direct(name + ".lng");
    const std::string prefix = name + SeparatorFor(name);
    return Search(prefix, prefix + DefaultMask);
}

FileProbe DiskProbe() {
    return {[](const std::string& name) { return StatIs(name, S_IFREG); },
            [](const std::string& name) { return StatIs(name, S_IFDIR); }};
}
