// A caller's line for tests that keeps each write apart, so a test can see
// how the output was cut into writes; nothing ever arrives on it.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/serial.h"

struct WritesKeptLine final : SerialDriver {
    std::vector<std::string>* writes;
    explicit WritesKeptLine(std::vector<std::string>* into) : writes(into) {}
    int Open(int, int) override { return FossilPresent; }
    void Close() override {}
    void DiscardInput() override {}
    int CountWaiting() override { return 0; }
    int ReadChar() override { return 0; }
    bool CarrierLost() override { return false; }
    void SetDtr(int) override {}
    void SendText(std::string_view text) override { writes->emplace_back(text); }
    int PollFd() override { return -1; }
};
