// A session with a fake caller's line and a fresh sysop's page.
#pragma once
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include "dropfiles/session.h"
#include "framework/vestra.h"
#include "platform/serial.h"
#include "terminal/local_screen.h"

struct FakeLine : SerialDriver {
    std::string sent;
    std::string input;      // handed out by ReadChar, one byte per call
    int calls = 0;          // every operation counts
    bool carrierLost = false;
    bool dropOnSend = false;  // raises the carrier-loss event on every send

    int Open(int, int) override { ++calls; return FossilPresent; }
    void Close() override { ++calls; }
    void DiscardInput() override { ++calls; input.clear(); }
    int CountWaiting() override { ++calls; return static_cast<int>(input.size()); }
    int ReadChar() override {
        ++calls;
        if (input.empty()) return 0;
        const int c = static_cast<uint8_t>(input[0]);
        input.erase(0, 1);
        return c;
    }
    bool CarrierLost() override { ++calls; return carrierLost; }
    void SetDtr(int) override { ++calls; }
    void SendText(std::string_view text) override {
        ++calls;
        sent += text;
        if (dropOnSend) SerialRaiseCarrierEvent();
    }
    int PollFd() override { return -1; }
};

class DisplayTest : public ::testing::Test {
protected:
    FakeLine* line = nullptr;

    void SetUp() override {
        DoorState = DoorStateRecord{};
        DoorState.AnsiEnabled = true;
        SessionInfo = SessionInfoRecord{};
        SessionInfo.LocalDisplay = true;
        SessionInfo.ColorWanted = true;
        KeyBuffer.clear();
        auto fake = std::make_unique<FakeLine>();
        line = fake.get();
        SerialUse(std::move(fake));
        SerialCarrierWatch(false);
        ScreenReset();
        ScreenSetWindow(1, 23);
    }

    void TearDown() override { SerialUse(MakeNoLine()); }

    std::string Sent() {
        std::string s = line->sent;
        line->sent.clear();
        return s;
    }
};

inline const std::string E = "\x1b";

// The characters of a row of the sysop's page, from `col` for `count` cells.
inline std::string PageText(int row, int col, int count) {
    std::string s;
    for (int c = col; c < col + count; ++c) s += static_cast<char>(ScreenGetCell(row, c).ch);
    return s;
}
