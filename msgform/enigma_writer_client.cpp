// msgform's side of the ENiGMA½ database: msgform-enigma does the writing.
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "msgform/enigma_writer.h"
#include "msgform/tool_run.h"
#include "platform/unique_fd.h"

namespace {

// Beside msgform in the build and in a sysop's own copy; where the package
// puts it relative to msgform's directory otherwise. "" when msgform cannot
// tell where it lies: never a name looked for on PATH or in the directory
// it runs in.
std::string WriterPath() {
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "";
    std::string dir(self, size_t(n));
    dir.erase(dir.rfind('/') + 1);
    const std::string beside = dir + kEnigmaWriterName;
    if (access(beside.c_str(), X_OK) == 0) return beside;
    return dir + NORVX_ENIGMA_WRITER_FROM_BINDIR + "/" + kEnigmaWriterName;
}

// The message in a file of memory alone: nothing of it on disk or in the
// list of processes.
UniqueFd MessageInput(const EnigmaMessage& message, std::string& error) {
    UniqueFd fd(memfd_create(kEnigmaWriterName, MFD_CLOEXEC));
    const std::string bytes = EncodeEnigmaMessage(message);
    if (fd.Valid() && write(fd.Get(), bytes.data(), bytes.size()) == ssize_t(bytes.size()) &&
        lseek(fd.Get(), 0, SEEK_SET) == 0)
        return fd;
    error = std::string("cannot hand the message to ") + kEnigmaWriterName + ": " +
            std::strerror(errno);
    return UniqueFd();
}

// The writer's answer, or -1 with `error` when it gave none.
int RunWriter(std::vector<std::string> args, int input, std::string& error) {
    ToolOptions options;
    options.program = WriterPath();
    if (options.program.empty()) {
        error = std::string("cannot find ") + kEnigmaWriterName + ": /proc/self/exe: " +
                std::strerror(errno);
        return -1;
    }
    options.args = std::move(args);
    options.input = input;
    const ToolResult run = RunTool(options);
    if (!run.started) error = "cannot start " + options.program + ": " + run.startError;
    else if (run.timedOut)
        error = options.program + " did not answer in " + std::to_string(options.seconds) + " s";
    else if (run.status == kEnigmaWriterFailed) error = FirstLine(run.err);
    else if (run.status != kEnigmaWriterDone && run.status != kEnigmaWriterAlreadyThere)
        error = options.program + " ended with status " + std::to_string(run.status) +
                (FirstLine(run.err).empty() ? "" : ": " + FirstLine(run.err));
    else return run.status;
    if (error.empty()) error = options.program + " failed and did not say why";
    return -1;
}

}  // namespace

bool CheckEnigmaDatabase(const std::string& databasePath, std::string& error) {
    return RunWriter({kEnigmaWriterCheck, databasePath}, -1, error) == kEnigmaWriterDone;
}

EnigmaInsert InsertEnigmaMessage(const std::string& databasePath, const EnigmaMessage& message,
                                 std::string& error, int busyMilliseconds) {
    const UniqueFd input = MessageInput(message, error);
    if (!input.Valid()) return EnigmaInsert::Failed;
    switch (RunWriter({kEnigmaWriterInsert, databasePath, std::to_string(busyMilliseconds)},
                      input.Get(), error)) {
        case kEnigmaWriterDone: return EnigmaInsert::Added;
        case kEnigmaWriterAlreadyThere: return EnigmaInsert::AlreadyThere;
        default: return EnigmaInsert::Failed;
    }
}
