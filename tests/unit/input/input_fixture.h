// A remote session with a fake caller's line, a fresh sysop's page and the
// local keyboard fed by ConsoleInjectKeys.
#pragma once
#include <gtest/gtest.h>
#include <cstdio>
#include <memory>
#include <string>
#include "dropfiles/session.h"
#include "framework/vestra.h"
#include "platform/clock.h"
#include "platform/serial.h"
#include "terminal/console_keys.h"
#include "terminal/local_screen.h"

struct FakeLine : NoLine {
    std::string sent;
    std::string input;          // handed out one byte per read
    bool holdForLocal = true;   // nothing from the caller while a local key waits
    bool toStderr = false;      // for death tests: what the caller got, on stderr
    int opens = 0, closes = 0;

    int Open(int, int) override { ++opens; return FossilPresent; }
    void Close() override { ++closes; }
    void DiscardInput() override { input.clear(); }
    int CountWaiting() override { return static_cast<int>(input.size()); }
    int ReadChar() override {
        if (input.empty() || (holdForLocal && ConsoleKeyReady())) return 0;
        const int c = static_cast<uint8_t>(input[0]);
        input.erase(0, 1);
        return c;
    }
    void SendText(std::string_view text) override {
        sent += text;
        if (toStderr) std::fprintf(stderr, "%.*s", static_cast<int>(text.size()), text.data());
    }
    int Buffered() override { return holdForLocal && ConsoleKeyReady() ? 0 : static_cast<int>(input.size()); }
};

inline int16_t NowMinute() {
    const ClockTime now = ClockNow();
    return static_cast<int16_t>(now.hour * 60 + now.minute);
}

inline std::string ClockHHMM() {
    const ClockTime now = ClockNow();
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", now.hour, now.minute);
    return text;
}

// Drains keys left over from a test so the next one starts clean.
inline void DrainInjectedKeys() {
    while (ConsoleKeyReady()) ConsoleReadKey();
}

class InputTest : public ::testing::Test {
protected:
    FakeLine* line = nullptr;

    void SetUp() override {
        DoorState = DoorStateRecord{};
        DoorState.AnsiEnabled = true;
        DoorState.CommandLineLocal = true;   // CloseDoor writes no drop file
        SessionInfo = SessionInfoRecord{};
        SessionInfo.LocalDisplay = true;
        SessionInfo.ColorWanted = true;
        SessionInfo.ConnectSpeed = "38400";
        SessionInfo.MinutesAtEntry = 60;
        SessionInfo.MinutesLeft = 60;
        SessionInfo.LogonMinute = NowMinute();
        DoorState.DoorStartMinute = NowMinute();
        KeyBuffer.clear();
        DrainInjectedKeys();
        auto fake = std::make_unique<FakeLine>();
        line = fake.get();
        SerialUse(std::move(fake));
        SerialCarrierWatch(false);
        ScreenReset();
        ScreenSetWindow(1, 23);
    }

    void TearDown() override {
        DrainInjectedKeys();
        SerialUse(MakeNoLine());
    }

    std::string Sent() {
        std::string s = line->sent;
        line->sent.clear();
        return s;
    }
};

// The characters of a row of the sysop's page, from `col` for `count` cells.
inline std::string PageText(int row, int col = 1, int count = 80) {
    std::string s;
    for (int c = col; c < col + count; ++c) s += static_cast<char>(ScreenGetCell(row, c).ch);
    return s;
}

inline std::string Key(uint8_t scan) { return std::string(1, '\0') + static_cast<char>(scan); }
