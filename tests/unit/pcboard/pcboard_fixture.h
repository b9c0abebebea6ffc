// A PCBoard host in a scratch directory: PCBOARD.SYS, PCBOARD.DAT with DOS
// paths, a user file of three callers and USERS.SYS, each record built
// here field by field.
#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dropfiles/dropfile.h"
#include "dropfiles/kept.h"
#include "dropfiles/pcboard.h"
#include "dropfiles/session.h"

// A binary record under construction; numbers little-endian.
class Bytes {
public:
    explicit Bytes(size_t size, char fill = ' ') : b_(size, fill) {}
    Bytes& text(size_t at, size_t width, const std::string& t, char pad = ' ') {
        for (size_t i = 0; i < width; ++i) b_[at + i] = i < t.size() ? t[i] : pad;
        return *this;
    }
    Bytes& i16(size_t at, int v) {
        b_[at] = char(v & 0xFF);
        b_[at + 1] = char((v >> 8) & 0xFF);
        return *this;
    }
    Bytes& i32(size_t at, int64_t v) { return i16(at, int(v & 0xFFFF)).i16(at + 2, int((v >> 16) & 0xFFFF)); }
    Bytes& byte(size_t at, int v) {
        b_[at] = char(v);
        return *this;
    }
    // Bytes no field names, in a pattern a lost or moved byte shows in.
    Bytes& pattern(size_t at, size_t count, int seed) {
        for (size_t i = 0; i < count; ++i) b_[at + i] = char((seed + 37 * i) & 0xFF);
        return *this;
    }
    const std::string& str() const { return b_; }

private:
    std::string b_;
};

inline int ReadInt16(const std::string& b, size_t at) {
    return int16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}
inline int ReadUint16(const std::string& b, size_t at) { return uint16_t(ReadInt16(b, at)); }

// The caller of the fixture host, as PCBOARD.SYS holds him.
inline Bytes HostPcboardSys() {
    Bytes r(128);
    r.text(0, 2, "-1").text(2, 2, " 0").text(4, 2, "-1").text(6, 2, " 0");
    r.text(8, 1, " ").text(9, 2, "-1").text(11, 1, "Y").text(12, 1, "x");
    r.text(13, 5, "38400").text(18, 5, "14400").i16(23, 2);
    r.text(25, 15, "JOHN").text(40, 12, "SECRET").i16(52, 21 * 60 + 30).i16(54, 5);
    r.text(56, 5, "21:30").i16(61, 60).i16(63, 32767).text(65, 1, "3");
    r.pattern(66, 14, 1).text(80, 4, ".SPA").text(84, 25, "JOHN Q PUBLIC");
    r.i16(109, 55).byte(111, 3).pattern(112, 13, 2).text(125, 1, "1").pattern(126, 2, 3);
    return r;
}

// Record 2 of the user file: the same caller.
inline Bytes HostUserRecord() {
    Bytes r(400);
    r.pattern(0, 400, 4);
    r.text(25, 24, "SPRINGFIELD, IL").text(61, 13, "217-555-0199").text(74, 13, "217-555-0100");
    r.text(87, 6, "960315").text(98, 1, "Y").text(99, 1, "Z").text(101, 6, "960310");
    r.byte(107, 110).i16(108, 42).byte(110, 24).i16(111, 5).i16(113, 9);
    r.text(123, 30, "a comment").i16(183, 30).text(185, 6, "991231");
    return r;
}

// USERS.SYS of `version`, with the alias part when `size` is 285.
inline Bytes HostUsersSys(int version, size_t size, const std::string& aliasFlag = "1") {
    Bytes r(size, '\0');
    r.pattern(0, size, 5);
    r.i16(0, version).byte(39, 0);
    r.text(40, 26, "JOHN Q PUBLIC", '\0').text(66, 25, "SPRINGFIELD, IL", '\0');
    r.text(91, 13, "SECRET", '\0').text(104, 14, "217-555-0199").text(118, 14, "217-555-0100");
    r.i16(132, 35000).text(134, 6, "20:00 ").byte(140, 1).text(141, 1, "Z");
    r.i16(145, 110).i16(147, 42).byte(149, 24).i16(150, 5).i16(152, 9);
    r.text(158, 31, "a comment", '\0').i16(220, 30).i16(222, 0).i32(254, 123456);
    if (size >= 285) r.text(258, 1, aliasFlag).text(259, 26, "  NIGHTHAWK", '\0');
    return r;
}

class PcboardTest : public ::testing::Test {
protected:
    std::filesystem::path dir;
    DropFileState state;
    DropFileKept kept;

    void SetUp() override {
        char pattern[] = "/tmp/norvx-pcb-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        std::filesystem::create_directories(dir / "pcb" / "main");
        std::filesystem::create_directories(dir / "node1");
        setenv("NORVX_DRIVE_C", dir.c_str(), 1);
        unsetenv("PCBDAT");
        SessionInfo = SessionInfoRecord{};
        kept = DropFileKept{};
        state = DropFileState{};
        state.DoorTitle = "Norvex";
    }
    void TearDown() override {
        unsetenv("NORVX_DRIVE_C");
        unsetenv("PCBDAT");
        std::filesystem::remove_all(dir);
    }

    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) {
        std::ifstream in(dir / name, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    std::string Path(const std::string& name) { return (dir / name).string(); }
    // The door upper-cases the drop-file path it is given.
    static std::string Upper(std::string text) {
        for (char& c : text) c = char(std::toupper(uint8_t(c)));
        return text;
    }

    // PCBOARD.DAT as a host writes it: CR LF, 130 lines, DOS paths that
    // the file lookup must find (the files on disk are lower case).
    void WritePcboardDat(const std::string& name, const std::string& line78 = "0", int lines = 130) {
        std::string text;
        for (int n = 1; n <= lines; ++n) {
            std::string line = "value " + std::to_string(n);
            if (n == 29) line = "C:\\PCB\\MAIN\\USERS";
            if (n == 30) line = "C:\\PCB\\MAIN\\CALLER";
            if (n == 78) line = line78;
            text += line + "\r\n";
        }
        Write(name, text);
    }

    // Three callers; ours is record 2.
    std::string UserFile(const Bytes& ours) {
        return Bytes(400).pattern(0, 400, 6).str() + ours.str() + Bytes(400).pattern(0, 400, 7).str();
    }

    // A kind 1 host in node1/: PCBOARD.SYS, PCBOARD.DAT beside it.
    void PcboardSysHost(const Bytes& sys = HostPcboardSys(), const std::string& line78 = "0") {
        Write("node1/PCBOARD.SYS", sys.str());
        WritePcboardDat("node1/PCBOARD.DAT", line78);
        Write("pcb/main/users", UserFile(HostUserRecord()));
        SessionInfo.DropFilePath = Upper(Path("node1/PCBOARD.SYS"));
    }

    // A kind 2 host in node1/: USERS.SYS with PCBOARD.SYS beside it.
    void UsersSysHost(const Bytes& users, const Bytes& sys = HostPcboardSys()) {
        PcboardSysHost(sys);
        Write("node1/USERS.SYS", users.str());
        SessionInfo.DropFilePath = Upper(Path("node1/USERS.SYS"));
    }
};

// One field of the record against what it must be.
struct FieldCase {
    const char* field;
    std::string got, want;
};

inline void ExpectFields(const std::vector<FieldCase>& cases) {
    for (const FieldCase& c : cases) EXPECT_EQ(c.got, c.want) << c.field;
}

inline std::string N(int64_t v) { return std::to_string(v); }
