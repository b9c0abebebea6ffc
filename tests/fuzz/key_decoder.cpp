// Bytes from the sysop's terminal, in pieces: a byte 0xFF ends a piece and
// stands for "no further byte came in time". Every key is one byte or 0 and
// a scan code; the decoder holds only a bounded tail.
#include <string>

#include "terminal/key_decoder.h"
#include "tests/fuzz/scratch_dir.h"

namespace {

void CheckKeys(const std::string& keys) {
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == '\0') FUZZ_CHECK(++i < keys.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    KeyDecoder decoder;
    std::string keys;
    size_t start = 0;
    for (size_t i = 0; i <= size; ++i) {
        if (i < size && data[i] != 0xFF) continue;
        KeyDecoderFeed(decoder, std::string_view(reinterpret_cast<const char*>(data) + start,
                                                 i - start), keys);
        FUZZ_CHECK(decoder.pending.size() <= 64 && decoder.utf8.size() <= 4);
        if (i < size) KeyDecoderTimeout(decoder, keys);
        start = i + 1;
    }
    CheckKeys(keys);
    KeyDecoderTimeout(decoder, keys);
    FUZZ_CHECK(!KeyDecoderPending(decoder));
    return 0;
}
