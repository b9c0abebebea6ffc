// A compiled pair: the first byte is the count asked for, the next two the
// size of the .idx; the rest is the .idx and then the .cpl.
#include <algorithm>
#include <string>

#include "language/language.h"
#include "tests/fuzz/scratch_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    EnterScratchDirectory();
    const int count = data[0] % (LanguageTextCount + 8) - 4;  // a little outside 0..63 too
    size_t idxSize = data[1] | (size_t(data[2]) << 8);
    data += 3;
    size -= 3;
    if (idxSize > size) idxSize = size;
    WriteScratchFile("FUZZ.idx", data, idxSize);
    WriteScratchFile("FUZZ.cpl", data + idxSize, size - idxSize);

    LanguageTable table;
    table.fill("untouched");
    const int loaded = LoadLanguage("FUZZ", table, count);
    FUZZ_CHECK(loaded >= 0 && loaded <= std::max(count, 0));
    FUZZ_CHECK(loaded <= int(idxSize / 6));
    for (int n = 1; n <= LanguageTextCount; ++n) {
        if (n > count) FUZZ_CHECK(table[n] == "untouched");
        else FUZZ_CHECK(table[n].size() < size - idxSize + 1);
    }
    FUZZ_CHECK(table[0] == "untouched");
    return 0;
}
