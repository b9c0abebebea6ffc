// Any line, for a caller whose terminal speaks UTF-8: the door's code page
// 437 goes out as UTF-8, and what he types comes in as code page 437.
#include "platform/caller_utf8.h"
#include "platform/serial.h"

namespace {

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
    void SendText(std::string_view text) override { line->SendText(CallerTextToUtf8(text)); }
    int PollFd() override { return line->PollFd(); }
    int Buffered() override { return Waiting() + line->Buffered(); }
};

}  // namespace

std::unique_ptr<SerialDriver> MakeUtf8Line(std::unique_ptr<SerialDriver> line) {
    return std::make_unique<Utf8Line>(std::move(line));
}
