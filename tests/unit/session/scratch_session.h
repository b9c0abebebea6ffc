// A scratch directory as the current one, no sysop terminal, fresh state.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "dropfiles/session.h"
#include "framework/vestra.h"

class ScratchSessionTest : public ::testing::Test {
protected:
    std::filesystem::path dir, before;

    void SetUp() override {
        // mkdtemp writes the directory's real name over the X's, so this has to be a writable
        // array.
        char pattern[] = "/tmp/norvx-session-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        before = std::filesystem::current_path();
        std::filesystem::current_path(dir);
        setenv("NORVX_CONSOLE", "none", 1);
        // The records are globals that outlive a test; without the reset, one test's session would
        // leak into the next.
        SessionInfo = SessionInfoRecord{};
        DoorState = DoorStateRecord{};
    }
    void TearDown() override {
        // Go back first, so that the directory being removed is no longer the current one.
        std::filesystem::current_path(before);
        std::filesystem::remove_all(dir);
    }

    bool Exists(const std::string& name) { return std::filesystem::exists(dir / name); }
    // The line end follows every line, the last one included.
    void Write(const std::string& name, const std::vector<std::string>& lines,
               const std::string& end = "\r\n") {
        std::ofstream out(dir / name, std::ios::binary);
        for (const std::string& line : lines) out << line << end;
    }
    std::string Read(const std::string& name) {
        // Binary mode keeps CR LF visible to the checks. A file that cannot be opened reads as
        // empty text.
        std::ifstream in(dir / name, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
};
