// A caller's line for tests that keeps each write apart, so a test can see
// how the output was cut into writes; nothing ever arrives on it.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/serial.h"

struct WritesKeptLine final : NoLine {
    std::vector<std::string>* writes;
    explicit WritesKeptLine(std::vector<std::string>* into) : writes(into) {}
    void SendText(std::string_view text) override { writes->emplace_back(text); }
};
