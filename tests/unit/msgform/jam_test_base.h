// A scratch directory holding one JAM base, MAIN, for the msgform tests.
#pragma once
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "msgform/jam_writer.h"
#include "msgform/reminder_message.h"
#include "tests/fakes/scratch_dir.h"

// The member base is a path without extension, and the helpers append .jhr, .jdt, .jdx or .jlr to
// it. A test may point it elsewhere before posting.
class JamBase : public ScratchDirTest {
public:
    std::string base;

    void SetUp() override {
        ScratchDirTest::SetUp();
        base = dir + "/MAIN";
    }

    // Time is fixed, so dates in the files can be compared with constants. A lockWait of 0 means a
    // locked base is refused at once.
    JamWriteResult Post(const std::string& receiver, const std::string& text = "Hello\r",
                        bool isPrivate = true, int lockWait = 0) {
        JamWriteOptions options;
        options.lockWaitSeconds = lockWait;
        options.now = 1700000000;
        return WriteJamMessage(base, ReminderHeader(receiver, isPrivate, 1700000000), text, options);
    }
    // A post that carries the poster's id of its occurrence.
    JamWriteResult PostOccurrence(const std::string& id, const std::string& receiver = "Pat") {
        // The id goes in twice: into the header, where it is stored as the MSGID, and into the
        // options, where it makes the writer look for an earlier message that has it.
        JamWriteOptions options;
        options.lockWaitSeconds = 0;
        options.now = 1700000000;
        options.repeatMsgId = id;
        return WriteJamMessage(base, ReminderHeader(receiver, true, 1700000000, id), "Hello\r", options);
    }
    // A missing file reads as empty; Exists tells the two apart.
    std::string Read(const std::string& ext) {
        std::ifstream in(base + ext, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void Write(const std::string& ext, const std::string& bytes) {
        std::ofstream(base + ext, std::ios::binary | std::ios::trunc) << bytes;
    }
    bool Exists(const std::string& ext) {
        struct stat st;
        return stat((base + ext).c_str(), &st) == 0;
    }
    // Every file of the base, present or not, for "left untouched" checks.
    std::map<std::string, std::string> Snapshot() {
        std::map<std::string, std::string> files;
        for (const char* ext : {".jhr", ".jdt", ".jdx", ".jlr"})
            files[ext] = Exists(ext) ? "present:" + Read(ext) : "absent";
        return files;
    }
    // Puts the low byte first whatever the host's order: 01 02 00 00 gives 513. Reading past the
    // end throws from at() and fails the test.
    static uint32_t U32(const std::string& bytes, size_t at) {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = v << 8 | uint8_t(bytes.at(at + i));
        return v;
    }
    static uint16_t U16(const std::string& bytes, size_t at) {
        return uint16_t(uint8_t(bytes.at(at)) | uint8_t(bytes.at(at + 1)) << 8);
    }
    // Overwrites four bytes that are already there and does not lengthen the string.
    static void Set32(std::string& bytes, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.at(at + i) = char(v >> (8 * i));
    }
};
