/*
 * Runs one external program to its end and captures both of its output streams under a deadline.
 * RunTool opens two pipes, spawns the child on them, drops its own write ends and leaves the
 * reading to Drain. The child is reaped only after Drain returns, and is killed first when the
 * deadline passed. FirstLine stands apart: it cuts a tool's text down to one trimmed line for a
 * message.
 */
#include "msgform/tool_run.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/syscall.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>

#include "platform/unique_fd.h"

extern char** environ;

namespace {

struct Pipe {
    UniqueFd read, write;
};

bool OpenPipe(Pipe& p) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    p.read.Reset(fds[0]);
    p.write.Reset(fds[1]);
    return true;
}

using Clock = std::chrono::steady_clock;

// Rounded down, and never negative, since poll takes a negative time-out as "wait for ever". The
// upper bound keeps the count within poll's int.
int MillisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() <= 0 ? 0 : int(std::min<long long>(left.count(), 1 << 30));
}

// With 65,530 bytes kept and 4,096 new ones, 6 are appended; later calls append nothing, but the
// caller has still emptied the pipe, so the tool does not block on a full one.
void Keep(std::string& text, const char* bytes, size_t count) {
    if (text.size() < kToolOutputKept) text.append(bytes, std::min(count, kToolOutputKept - text.size()));
}

// Reads both pipes until the tool has closed them or, where the kernel gives
// a handle on the process, until it has ended and said all it had written
// (a child it left behind may hold the pipes for ever); blocked in poll.
// False when the deadline passed first.
bool Drain(Pipe& out, Pipe& err, UniqueFd& processFd, ToolResult& result,
           Clock::time_point deadline) {
    // A null `text` marks the process handle, which is polled but never read.
    struct Source {
        UniqueFd* fd;
        std::string* text;
    } sources[] = {{&out.read, &result.out}, {&err.read, &result.err}, {&processFd, nullptr}};
    bool ended = false;
    for (;;) {
        pollfd fds[3];
        Source* which[3];
        nfds_t count = 0;
        for (Source& s : sources) {
            // Closed sources drop out of the poll set, so `which` leads from a poll slot back to
            // its source. A process handle the kernel did not give is skipped in the same way.
            if (!s.fd->Valid()) continue;
            fds[count] = {s.fd->Get(), POLLIN, 0};
            which[count++] = &s;
        }
        if (count == 0) return true;
        // Once the process has ended, the time-out is 0: poll only picks up what already lies in
        // the pipes. Finding nothing then means done, while finding nothing before that means the
        // deadline passed.
        const int ready = poll(fds, count, ended ? 0 : MillisecondsLeft(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return ended;
        for (nfds_t i = 0; i < count; ++i) {
            if (!fds[i].revents) continue;
            if (!which[i]->text) {
                // The handle stays readable after the process has ended, so it is closed here or
                // poll would report it in every round.
                which[i]->fd->Reset();
                ended = true;
                continue;
            }
            char buffer[4096];
            ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) Keep(*which[i]->text, buffer, size_t(n));
            else if (n == 0 || errno != EINTR) which[i]->fd->Reset();
        }
    }
}

// An exit status is passed on as it is; death by signal 9 gives 137, as a shell reports it.
int StatusOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace

ToolResult RunTool(const ToolOptions& options) {
    ToolResult result;
    Pipe out, err;
    if (!OpenPipe(out) || !OpenPipe(err)) {
        result.startError = std::strerror(errno);
        return result;
    }
    std::vector<char*> argv;
    // The pointers borrow from `options`, which outlives the spawn call; posix_spawnp only asks
    // for char* by its signature.
    argv.push_back(const_cast<char*>(options.program.c_str()));
    for (const std::string& a : options.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (options.input >= 0) posix_spawn_file_actions_adddup2(&actions, options.input, 0);
    else posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out.write.Get(), 1);
    posix_spawn_file_actions_adddup2(&actions, err.write.Get(), 2);
    if (!options.workDir.empty())
        posix_spawn_file_actions_addchdir_np(&actions, options.workDir.c_str());
    pid_t pid = -1;
    // The error number is the return value here; errno is not what tells of a failure.
    int error = posix_spawnp(&pid, options.program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    out.write.Reset();  // the tool holds them now: its end is our end of file
    err.write.Reset();
    if (error != 0) {
        result.startError = std::strerror(error);
        return result;
    }
    result.started = true;
    // A handle on the process lets poll wait for its end too, with the deadline.
    UniqueFd processFd(int(syscall(SYS_pidfd_open, pid, 0)));
    if (!Drain(out, err, processFd, result, Clock::now() + std::chrono::seconds(options.seconds))) {
        result.timedOut = true;
        // The child has not been reaped yet, so its pid cannot have passed to another process.
        kill(pid, SIGKILL);
    }
    processFd.Reset();
    out.read.Reset(), err.read.Reset();
    int status = 0;
    pid_t got;
    while ((got = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    // When waitpid fails, the status stays -1.
    if (got == pid) result.status = StatusOf(status);
    return result;
}

std::string FirstLine(const std::string& text) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        // The cut comes before the blank test: a line whose first 200 bytes are blank is passed
        // over like an empty one.
        std::string line = text.substr(start, std::min(end - start, kToolLineShown));
        // Tab and CR are spared, so that the trimming below still sees them as blanks: "  done \r"
        // gives "done".
        for (char& c : line)
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r') c = '?';
        size_t first = line.find_first_not_of(" \t\r");
        if (first != std::string::npos) {
            size_t last = line.find_last_not_of(" \t\r");
            return line.substr(first, last - first + 1);
        }
        start = end + 1;
    }
    return "";
}
