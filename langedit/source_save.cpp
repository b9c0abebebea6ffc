#include "langedit/source_save.h"

#include <cerrno>

#include "platform/files.h"

std::string RewrittenSource(const std::vector<std::string>& oldLines,
                            const std::vector<EntryRecord>& entries,
                            const RecordProgress& progress) {
    std::string out;
    size_t line = 0;
    auto copyComments = [&] {
        for (; line < oldLines.size() && IsCommentLine(oldLines[line]); ++line)
            out += oldLines[line] + "\r\n";
    };
    for (size_t i = 0; i < entries.size(); ++i) {
        copyComments();
        if (line < oldLines.size()) ++line;   // the entry line being replaced
        out += WriteEntryLine(static_cast<int>(i + 1), entries[i]) + "\r\n";
        if (progress) progress(i);
    }
    copyComments();
    return out;
}

int RewriteSource(const std::string& sourceName, const std::vector<EntryRecord>& entries,
                  const RecordProgress& progress) {
    std::vector<std::string> oldLines;
    errno = 0;
    if (!ReadTextLines(sourceName, oldLines)) return errno ? errno : EIO;
    return ReplaceFile(sourceName, TempSourceName,
                       RewrittenSource(oldLines, entries, progress));
}
