// Any bytes the door may send (its own, a language text's, a sysop's
// screen), literal against trimmed on the reference terminal of every
// kind: both must draw the same final screen. The first byte says where
// the wait cuts the stream; the second what the host left on the screen
// (0: a blank one).
#include <string>
#include <string_view>
#include <vector>

#include "tests/fuzz/scratch_dir.h"
#include "tests/reference/differential.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
    const size_t cut = bytes.size() * data[0] / 256;
    const std::vector<std::string> writes{std::string(bytes.substr(0, cut)),
                                          std::string(bytes.substr(cut))};
    const HostScreen host = HostScreen::Random(data[1]);
    const std::string trimmed = TrimmedStream(writes);
    const std::string difference = ScreenDifference(std::string(bytes), trimmed,
                                                    data[1] ? &host : nullptr);
    if (!difference.empty()) fprintf(stderr, "%s\n", difference.c_str());
    FUZZ_CHECK(difference.empty());
    return 0;
}
