// msgform-enigma: writes a message into ENiGMA½'s message database for
// msgform (see enigma_writer.h). Says why it failed on one line of standard
// error, the text msgform passes on.
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "msgform/enigma_writer.h"

namespace {

int Failed(const std::string& error) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return kEnigmaWriterFailed;
}

int Usage() {
    std::fprintf(stderr, "usage: %s %s DATABASE | %s DATABASE BUSY_MILLISECONDS < message\n",
                 kEnigmaWriterName, kEnigmaWriterCheck, kEnigmaWriterInsert);
    return kEnigmaWriterUsage;
}

// Reads standard input to its end. A read may bring less than the buffer holds, so only a read of
// 0 bytes counts as the end.
bool ReadInput(std::string& bytes, std::string& error) {
    char buffer[16 * 1024];
    for (;;) {
        const ssize_t n = read(0, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::string("cannot read the message: ") + std::strerror(errno);
            return false;
        }
        if (n == 0) return true;
        bytes.append(buffer, size_t(n));
        // Tested after each piece, so input without end is given up at most one buffer past the
        // limit.
        if (bytes.size() > kEnigmaWriterInputMax) {
            error = "the message handed over is too long";
            return false;
        }
    }
}

int Insert(const std::string& database, const std::string& busy) {
    int busyMilliseconds = 0;
    const auto [end, ec] = std::from_chars(busy.data(), busy.data() + busy.size(), busyMilliseconds);
    // The whole argument must be a number, so "250ms" gets the usage line, as a negative number
    // does, before standard input is touched.
    if (ec != std::errc() || end != busy.data() + busy.size() || busyMilliseconds < 0) return Usage();
    std::string bytes, error;
    EnigmaMessage message;
    // Decoding is tried only when reading succeeded; whichever of the two fails has set `error`.
    if (!ReadInput(bytes, error) || !DecodeEnigmaMessage(bytes, message, error)) return Failed(error);
    switch (InsertEnigmaMessage(database, message, error, busyMilliseconds)) {
        case EnigmaInsert::Added: return kEnigmaWriterDone;
        case EnigmaInsert::AlreadyThere: return kEnigmaWriterAlreadyThere;
        case EnigmaInsert::Failed: break;
    }
    return Failed(error);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    // argc counts the program's own name: 3 is the option and its database, and the 4 asked for
    // below adds the wait. A wrong count falls through to the usage line.
    if (what == kEnigmaWriterCheck && argc == 3) {
        std::string error;
        return CheckEnigmaDatabase(argv[2], error) ? kEnigmaWriterDone : Failed(error);
    }
    if (what == kEnigmaWriterInsert && argc == 4) return Insert(argv[2], argv[3]);
    return Usage();
}
