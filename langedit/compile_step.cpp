#include "langedit/compile_step.h"

#include <cerrno>
#include <cstdio>
#include <vector>

#include "language/compiled.h"
#include "langedit/work_file.h"
#include "platform/files.h"

SourceResult LoadSourceToWorkFile(const std::string& sourceName,
                                  const std::string& workPath) {
    std::vector<EntryRecord> entries;
    SourceResult result = ReadSource(sourceName, entries);
    if (result.Status != SourceStatus::Ok) {
        std::remove(ResolvePath(workPath).c_str());
        return result;
    }
    if (WriteWorkFile(workPath, entries) != 0) result.Status = SourceStatus::WriteFailed;
    return result;
}

int CompileWorkFile(const std::string& workPath, const std::string& sourceName,
                    const RecordProgress& progress) {
    std::vector<EntryRecord> entries;
    errno = 0;
    if (!ReadWorkFile(workPath, entries)) return errno ? errno : EIO;
    if (progress)
        for (size_t i = 0; i < entries.size(); ++i) progress(i);
    return WriteCompiledLanguage(entries, CompiledFileName(sourceName, ".cpl"),
                                 CompiledFileName(sourceName, ".idx"));
}
