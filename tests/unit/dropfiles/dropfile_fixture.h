// A scratch directory under /tmp and a fresh record for each test.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dropfiles/dropfile.h"
#include "dropfiles/kept.h"
#include "dropfiles/session.h"

class DropFileTest : public ::testing::Test {
protected:
    std::filesystem::path dir;
    DropFileState state;  // what the framework lends a reader or writer
    DropFileKept kept;    // what the framework holds from reader to writer

    void SetUp() override {
        char pattern[] = "/tmp/norvx-drop-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        SessionInfo = SessionInfoRecord{};
        state = DropFileState{};
        kept = DropFileKept{};
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Writes `lines` joined by `end`; the last line gets no end when
    // `endLast` is false.
    std::string WriteFile(const std::string& name, const std::vector<std::string>& lines,
                          const std::string& end = "\r\n", bool endLast = true) {
        std::string text;
        for (size_t i = 0; i < lines.size(); ++i) {
            text += lines[i];
            if (endLast || i + 1 < lines.size()) text += end;
        }
        std::ofstream(dir / name, std::ios::binary) << text;
        return (dir / name).string();
    }

    // A fresh session whose drop file `name` holds `lines` with line `line`
    // (from 1) replaced by `text`, for a table of one-line cases.
    void FreshWithLine(const std::string& name, std::vector<std::string> lines, int line,
                       const std::string& text) {
        SessionInfo = SessionInfoRecord{};
        state = DropFileState{};
        kept = DropFileKept{};
        lines[size_t(line - 1)] = text;
        SessionInfo.DropFilePath = WriteFile(name, lines);
    }

    std::string ReadBytes(const std::string& name) {
        std::ifstream in(dir / name, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }

    // The file's lines, each of which must end in CR LF.
    std::vector<std::string> ReadCrLfLines(const std::string& name) {
        const std::string text = ReadBytes(name);
        std::vector<std::string> lines;
        size_t from = 0;
        while (from < text.size()) {
            const size_t end = text.find("\r\n", from);
            EXPECT_NE(end, std::string::npos) << "line without CR LF at byte " << from;
            if (end == std::string::npos) break;
            lines.push_back(text.substr(from, end - from));
            from = end + 2;
        }
        return lines;
    }
};

// A complete DOOR.SYS as a host writes it.
inline std::vector<std::string> FullDoorSys() {
    return {
        "COM2:", "19200", "8", "3", "38400", "Y", "N", "Y", "N",
        "JOHN Q PUBLIC", "SPRINGFIELD, IL", "217-555-0100", "217-555-0199", "SECRET99",
        "110", "42", "01/05/1996", "3540", "59", "gr", "24", "Y", "1,2,3", "7",
        "12/31/99", "17", "Z", "5", "9", "100", "2048", "04/01/70",
        "C:\\BBS\\MAIN\\", "C:\\BBS\\GEN\\", "Pat Sysop", "JQP", "02:30", "Y",
        "Y", "N", "7", "15", "02/14/96", "21:45", "20:10",
        "999", "2", "300", "400", "a comment", "4", "12",
    };
}
