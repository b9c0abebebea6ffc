// The caller's output trimmed to what changes his screen: any bytes (a
// language text may hold escape sequences of its own), cut in two writes
// with a wait between them. The first byte says where to cut.
#include <string>
#include <string_view>

#include "terminal/screen_delta.h"
#include "tests/fuzz/scratch_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const size_t cut = bytes.size() * data[0] / 256;
    ScreenDelta delta;
    std::string out;
    delta.Feed(bytes.substr(0, cut), out);
    delta.SyncCursor(out);
    delta.Feed(bytes.substr(cut), out);
    delta.SyncAll(out);
    // Nothing is invented: every cell sent was drawn, so the output stays
    // within a screen's worth of moves and colours per input byte.
    FUZZ_CHECK(out.size() <= 64 + 40 * bytes.size());
    return 0;
}
