/*
 * Builds the drop file's path from a configuration line by filling in environment variables, and
 * uses that path to tell how many lines belong to the framework.
 */
#include "dropfiles/drop_file_path.h"

#include <cstdlib>
#include "platform/text.h"

namespace {

void ReplaceFirst(std::string& text, const std::string& token, const char* variable) {
    const size_t at = text.find(token);
    if (at == std::string::npos) return;
    const char* value = std::getenv(variable);
    // An unset variable removes its token.
    text.replace(at, token.size(), value ? value : "");
}

}  // namespace

std::string DropFilePathFromLine(const std::string& line) {
    // Upper-casing first lets tokens match however they were typed; inserted values keep their own
    // case.
    std::string path = UpperCase(Trimmed(line));
    ReplaceFirst(path, "%PCBDRIVE%", "PCBDRIVE");
    ReplaceFirst(path, "%PCBDIR%", "PCBDIR");
    ReplaceFirst(path, "%PCBNODE%", "PCBNODE");
    ReplaceFirst(path, "%WCNODEID%", "WCNODEID");
    return path;
}

size_t FrameworkLineCount(const std::vector<std::string>& lines) {
    constexpr size_t FrameworkLines = 4, GtUserLines = 2;
    const bool gtUser = !lines.empty() && DropFilePathFromLine(lines[0]).ends_with("GTUSER.BBS");
    return FrameworkLines + (gtUser ? GtUserLines : 0);
}
