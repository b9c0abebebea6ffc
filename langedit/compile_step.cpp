#include "langedit/compile_step.h"

#include <vector>

#include "language/compiled.h"
#include "langedit/work_file.h"

FileResult CompileWorkFile(const std::string& sourceName, const RecordProgress& progress) {
    std::vector<EntryRecord> entries;
    if (const FileResult read = ReadWorkFile(entries); !read) return read;
    if (progress)
        for (size_t i = 0; i < entries.size(); ++i) progress(i);
    return WriteCompiledLanguage(entries, CompiledFileName(sourceName, ".cpl"),
                                 CompiledFileName(sourceName, ".idx"));
}
