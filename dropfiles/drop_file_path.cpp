#include "dropfiles/drop_file_path.h"

#include <cstdlib>
#include "platform/text.h"

namespace {

void ReplaceFirst(std::string& text, const std::string& token, const char* variable) {
    const size_t at = text.find(token);
    if (at == std::string::npos) return;
    const char* value = std::getenv(variable);
    text.replace(at, token.size(), value ? value : "");
}

}  // namespace

std::string DropFilePathFromLine(const std::string& line) {
    std::string path = UpperCase(Trimmed(line));
    ReplaceFirst(path, "%PCBDRIVE%", "PCBDRIVE");
    ReplaceFirst(path, "%PCBDIR%", "PCBDIR");
    ReplaceFirst(path, "%PCBNODE%", "PCBNODE");
    ReplaceFirst(path, "%WCNODEID%", "WCNODEID");
    return path;
}
