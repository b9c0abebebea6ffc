#include "terminal/console_keys.h"

#include "platform/clock.h"
#include "platform/sysop_console.h"
#include "terminal/key_decoder.h"

namespace {

std::string Injected;     // test keys, handed out first
std::string Keys;         // decoded, not yet taken
KeyDecoder Decoder;
int64_t LastByteMs = 0;
bool KeysArrivedSinceWait = false;  // or one was taken: worth a look again
unsigned Generation = 0;  // of the console input that Decoder and Keys came from

// A terminal closed, given up or back from a shell: what was half read
// does not go on.
void FollowConsole() {
    const unsigned now = ConsoleInputGeneration();
    if (now == Generation) return;
    Generation = now;
    Decoder = KeyDecoder{};
    Keys.clear();
    KeysArrivedSinceWait = false;
}

// Reads what the terminal has for us right now; never waits.
void PumpInput() {
    FollowConsole();
    char buffer[256];
    const size_t n = ConsoleReadBytes(buffer, sizeof buffer);
    if (n == 0) return;
    const size_t had = Keys.size();
    KeyDecoderFeed(Decoder, std::string_view(buffer, n), Keys);
    if (Keys.size() > had) KeysArrivedSinceWait = true;
    LastByteMs = MonotonicMs();
}

void ExpireEscape() {
    if (KeyDecoderPending(Decoder) && MonotonicMs() - LastByteMs >= KeyEscapeWaitMs) {
        KeyDecoderTimeout(Decoder, Keys);
        KeysArrivedSinceWait = KeysArrivedSinceWait || !Keys.empty();
    }
}

std::string TakeKey(std::string& from) {
    const size_t length = (from[0] == '\0' && from.size() >= 2) ? 2 : 1;
    std::string key = from.substr(0, length);
    from.erase(0, length);
    KeysArrivedSinceWait = true;
    return key;
}

}  // namespace

std::string ConsoleReadKey() {
    if (!Injected.empty()) return TakeKey(Injected);
    FollowConsole();
    if (Keys.empty()) {
        PumpInput();
        ExpireEscape();
    }
    if (Keys.empty()) return "";
    return TakeKey(Keys);
}

bool ConsoleKeyWaiting() {
    if (ConsoleKeyReady()) return true;
    PumpInput();
    ExpireEscape();
    return !Keys.empty() || KeyDecoderPending(Decoder);
}

bool ConsoleKeyReady() {
    FollowConsole();
    return !Injected.empty() || !Keys.empty();
}

bool ConsoleKeysArrivedSinceLastWait() {
    PumpInput();
    ExpireEscape();
    const bool arrived = KeysArrivedSinceWait && ConsoleKeyReady();
    KeysArrivedSinceWait = false;
    return arrived;
}

int ConsoleEscapeWaitLeftMs() {
    FollowConsole();
    if (!KeyDecoderPending(Decoder)) return -1;
    const int64_t left = LastByteMs + KeyEscapeWaitMs - MonotonicMs();
    return left < 0 ? 0 : int(left);
}

void ConsoleInjectKeys(const std::string& keys) {
    Injected += keys;
    KeysArrivedSinceWait = KeysArrivedSinceWait || !keys.empty();
}
