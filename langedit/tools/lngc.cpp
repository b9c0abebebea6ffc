// Build-time language compiler: the same source checks and compiled pair
// as the editor's closing step, without the screens.
//   lngc SOURCE.lng [OUTPUT_BASE]
// writes OUTPUT_BASE.cpl and OUTPUT_BASE.idx (beside the source by default).
#include <cstdio>
#include <string>
#include <vector>

#include "language/compiled.h"
#include "language/lng_source.h"
#include "platform/files.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: lngc SOURCE.lng [OUTPUT_BASE]\n");
        return 1;
    }
    const std::string source = argv[1];
    const std::string base = argc == 3 ? argv[2] : CompiledFileName(source, "");
    std::vector<EntryRecord> entries;
    const SourceResult result = ReadSource(source, entries);
    if (result.Status != SourceStatus::Ok) {
        std::fprintf(stderr, "lngc: %s\n", DescribeSourceResult(source, result).c_str());
        return result.Status == SourceStatus::CannotOpen ? 2 : 3;
    }
    if (const FileResult written = WriteCompiledLanguage(entries, base); !written) {
        std::fprintf(stderr, "lngc: %s: %s\n", base.c_str(), FileErrorText(written).c_str());
        return 4;
    }
    return 0;
}
