/*
 * Gathers outgoing bytes in one buffer and hands them to the serial line together, either as
 * written or reduced by a ScreenDelta. A provisional stretch remembers the earlier mode and blocks
 * sending until it is kept or dropped. While nothing is being held, text bypasses the buffer.
 */
#include "terminal/line_output.h"

#include <cstdlib>
#include <string>

#include "platform/serial.h"
#include "platform/text.h"
#include "terminal/screen_delta.h"

namespace {

// Larger than any screen the door draws, so a screen is one write.
constexpr size_t FlushAt = 16384;

bool Holding = false;
bool Trimming = false;
bool Provisional = false;
struct {  // how output was held before the provisional screen
    bool holding = false, trimming = false;
} HeldBeforeProvisional;
ScreenDelta Delta;
std::string Held;

void SendHeld() {
    if (Provisional || Held.empty()) return;
    std::string bytes;
    bytes.swap(Held);
    SerialSendText(bytes);
}

}  // namespace

bool LiteralOutputWanted() { return YesSetting(std::getenv("NORVX_LITERAL_OUTPUT")); }

void LineOutputBegin(const LineOutputOptions& options) {
    // A provisional screen is discarded first, or its flag would make SendHeld return without
    // sending.
    LineOutputDrop();
    SendHeld();
    Holding = true;
    Trimming = options.trim;
    Delta.Forget();
}

void LineOutputSend(std::string_view bytes) {
    if (!Holding) {
        SerialSendText(bytes);
        return;
    }
    if (Trimming) Delta.Feed(bytes, Held);
    else Held.append(bytes);
    if (Held.size() >= FlushAt) SendHeld();
}

void LineOutputFlush() {
    if (Trimming) Delta.SyncCursor(Held);
    SendHeld();
}

void LineOutputEnd() {
    if (Provisional) LineOutputDrop();
    if (Trimming) Delta.SyncAll(Held);
    SendHeld();
    Holding = Trimming = false;
}

void LineOutputProvisional(const LineOutputOptions& options) {
    // Bytes already in Held leave now, since a later drop clears the whole buffer.
    SendHeld();
    HeldBeforeProvisional = {Holding, Trimming};
    Holding = Provisional = true;
    Trimming = options.trim;
    Delta.Forget();
}

void LineOutputKeep() { Provisional = false; }

void LineOutputDrop() {
    if (!Provisional) return;
    Provisional = false;
    Held.clear();
    Holding = HeldBeforeProvisional.holding;
    Trimming = HeldBeforeProvisional.trimming;
    // The model followed output that never left, so it no longer matches the caller's terminal.
    Delta.Forget();
}
