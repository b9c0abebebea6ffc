// Console output onto the sysop's page: the first two bytes set the text
// window, the rest is written. The cursor and the window stay on the page.
#include <string_view>

#include "terminal/local_screen.h"
#include "tests/fuzz/scratch_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    ScreenReset();
    ScreenSetWindow(int8_t(data[0]), int8_t(data[1]));
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
    // In two writes, so a sequence cut between writes is met too.
    const size_t half = bytes.size() / 2;
    ScreenConsoleWrite(bytes.substr(0, half));
    ScreenConsoleWrite(bytes.substr(half));
    FUZZ_CHECK(ScreenCursorRow() >= 1 && ScreenCursorRow() <= ScreenRows);
    FUZZ_CHECK(ScreenCursorCol() >= 1 && ScreenCursorCol() <= ScreenCols);
    FUZZ_CHECK(ScreenWindowTop() >= 1 && ScreenWindowTop() <= ScreenWindowBottom() &&
               ScreenWindowBottom() <= ScreenRows);
    return 0;
}
