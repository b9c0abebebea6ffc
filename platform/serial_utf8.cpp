// Any line, for a caller whose terminal speaks UTF-8: the door's code page
// 437 goes out as UTF-8, and what he types comes in as code page 437.
#include <algorithm>

#include "platform/caller_utf8.h"
#include "platform/serial.h"

namespace {

// A host that decodes each read of the door's output on its own (ENiGMA½
// with `encoding: utf8`) shows a character cut between two reads as "?".
// A terminal's write reaches its reader in chunks of 2048 bytes, so each
// write stays below that and ends on a character boundary.
constexpr size_t WritePieceMax = 1024;

bool ContinuationByte(char c) { return (uint8_t(c) & 0xC0) == 0x80; }

struct Utf8Line final : SerialDriver {
    std::unique_ptr<SerialDriver> line;
    CallerUtf8Decoder decoder;
    std::string ready;  // decoded, not yet read
    size_t next = 0;

    explicit Utf8Line(std::unique_ptr<SerialDriver> inner) : line(std::move(inner)) {}

    int Waiting() const { return int(ready.size() - next); }

    // Decodes what the line has until a character is ready or nothing waits.
    void Pull() {
        if (Waiting() == 0) {
            ready.clear();
            next = 0;
        }
        while (Waiting() == 0) {
            const int c = line->ReadChar();
            if (c == 0) return;
            decoder.Feed(uint8_t(c), ready);
        }
    }

    int Open(int port, int irq) override {
        ready.clear();
        next = 0;
        decoder = CallerUtf8Decoder{};
        return line->Open(port, irq);
    }
    void Close() override { line->Close(); }
    void DiscardInput() override {
        line->DiscardInput();
        ready.clear();
        next = 0;
        decoder = CallerUtf8Decoder{};
    }
    int CountWaiting() override {
        const int raw = line->CountWaiting();  // also raises a lost carrier
        if (raw > 0) Pull();
        return Waiting();
    }
    int ReadChar() override {
        Pull();
        return Waiting() > 0 ? uint8_t(ready[next++]) : 0;
    }
    bool CarrierLost() override { return line->CarrierLost(); }
    void SetDtr(int on) override { line->SetDtr(on); }
    void SendText(std::string_view text) override {
        const std::string utf8 = CallerTextToUtf8(text);
        const std::string_view all(utf8);
        for (size_t at = 0; at < all.size();) {
            size_t end = std::min(all.size(), at + WritePieceMax);
            while (end < all.size() && end > at + 1 && ContinuationByte(all[end])) --end;
            line->SendText(all.substr(at, end - at));
            at = end;
        }
    }
    int PollFd() override { return line->PollFd(); }
    int Buffered() override { return Waiting() + line->Buffered(); }
};

}  // namespace

std::unique_ptr<SerialDriver> MakeUtf8Line(std::unique_ptr<SerialDriver> line) {
    return std::make_unique<Utf8Line>(std::move(line));
}
