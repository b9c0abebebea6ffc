#include "platform/runner.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/sysop_console.h"
#include "platform/text.h"
#include "platform/unique_fd.h"

extern char** environ;

namespace {

std::vector<std::string> SplitAtBlanks(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    for (char c : line) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(uint8_t(c)));
    return s;
}

bool Executable(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::vector<std::string> PathDirectories() {
    const char* path = std::getenv("PATH");
    const std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::vector<std::string> found;
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string dir = dirs.substr(start, end - start);
        found.push_back(dir.empty() ? "." : dir);
        start = end + 1;
    }
    return found;
}

// An executable of `dir` whose name equals `name` blind to case; the same
// pick every time when several do.
std::string MatchBlindToCase(const std::string& dir, const std::string& name) {
    DIR* d = opendir(dir.c_str());
    if (!d) return "";
    std::string best;
    while (dirent* entry = readdir(d)) {
        if (strcasecmp(entry->d_name, name.c_str()) != 0) continue;
        if (!Executable(dir + "/" + entry->d_name)) continue;
        if (best.empty() || best > entry->d_name) best = entry->d_name;
    }
    closedir(d);
    return best.empty() ? "" : dir + "/" + best;
}

int StatusOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

// Starts `argv` with the signals a fresh program expects and waits for it.
// The door itself ignores the terminal's interrupt keys meanwhile, as
// system() does, so that Ctrl-C in the child ends only the child.
int SpawnAndWait(const std::string& program, const std::vector<std::string>& args,
                 const posix_spawn_file_actions_t* actions) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int sig : {SIGINT, SIGQUIT, SIGPIPE, SIGHUP, SIGTERM}) sigaddset(&defaults, sig);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);

    struct sigaction ignore {}, oldInt {}, oldQuit {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &oldInt);
    sigaction(SIGQUIT, &ignore, &oldQuit);

    pid_t pid = -1;
    int error = posix_spawn(&pid, program.c_str(), actions, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    int result = -1;
    if (error == 0) {
        int status = 0;
        pid_t got;
        while ((got = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
        }
        if (got == pid) result = StatusOf(status);
    }
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGQUIT, &oldQuit, nullptr);
    return result;
}

}  // namespace

int RunSysopShell() {
    if (!ConsolePresent() || ConsoleInputFd() < 0) return -1;
    const char* shell = std::getenv("SHELL");
    std::string program = shell && *shell ? shell : "/bin/sh";

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ConsoleInputFd(), 0);
    posix_spawn_file_actions_adddup2(&actions, ConsoleOutputFd(), 1);
    posix_spawn_file_actions_adddup2(&actions, ConsoleOutputFd(), 2);

    ConsoleSuspend();
    int result = SpawnAndWait(program, {program}, &actions);
    posix_spawn_file_actions_destroy(&actions);
    ConsoleResume();
    return result;
}

int RunProgram(const std::string& commandLine) {
    std::vector<std::string> words = SplitAtBlanks(commandLine);
    if (words.empty()) return -1;
    const std::string program = FindProgram(words[0]);
    if (program.empty()) return -1;
    return SpawnAndWait(program, words, nullptr);
}

std::string FindProgram(const std::string& name) {
    if (name.empty()) return "";
    const std::string forms[] = {name, Lower(name), UpperCase(name)};
    if (name.find('/') != std::string::npos) {
        for (const std::string& form : forms)
            if (Executable(form)) return form;
        return "";
    }
    // PATH's order comes first: an earlier directory's program in any case
    // wins over a later one's in the case written.
    for (const std::string& dir : PathDirectories()) {
        for (const std::string& form : forms)
            if (Executable(dir + "/" + form)) return dir + "/" + form;
        const std::string found = MatchBlindToCase(dir, name);
        if (!found.empty()) return found;
    }
    return "";
}

namespace {

constexpr int StopSignals[] = {SIGTERM, SIGINT, SIGHUP};
volatile sig_atomic_t gStopAsked = 0;

void OnStop(int) { gStopAsked = 1; }

struct SavedSignals {
    struct sigaction child {}, stop[3] {};
    sigset_t mask;
};

// SIGCHLD as waitpid needs it (an inherited SIG_IGN would reap the child
// unseen), the stop signals caught and blocked outside the wait itself.
void TakeSignals(SavedSignals& saved) {
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(SIGCHLD, &dfl, &saved.child);
    struct sigaction stop {};
    stop.sa_handler = OnStop;
    sigemptyset(&stop.sa_mask);
    sigset_t block;
    sigemptyset(&block);
    for (int i = 0; i < 3; ++i) {
        sigaction(StopSignals[i], &stop, &saved.stop[i]);
        sigaddset(&block, StopSignals[i]);
    }
    sigprocmask(SIG_BLOCK, &block, &saved.mask);
    gStopAsked = 0;
}

void GiveSignalsBack(const SavedSignals& saved) {
    sigaction(SIGCHLD, &saved.child, nullptr);
    for (int i = 0; i < 3; ++i) sigaction(StopSignals[i], &saved.stop[i], nullptr);
    sigprocmask(SIG_SETMASK, &saved.mask, nullptr);
}

double MonotonicSeconds() {
    struct timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Ours, with each NAME=value of `extra` in place of any of that name.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& extra) {
    std::vector<std::string> all;
    for (char** e = environ; e && *e; ++e) {
        const std::string entry = *e;
        const bool replaced = std::any_of(extra.begin(), extra.end(), [&](const std::string& x) {
            const size_t eq = x.find('=');
            return entry.compare(0, eq + 1, x, 0, eq + 1) == 0;
        });
        if (!replaced) all.push_back(entry);
    }
    all.insert(all.end(), extra.begin(), extra.end());
    return all;
}

pid_t SpawnInOwnGroup(const std::string& program, const std::vector<std::string>& args,
                      const posix_spawn_file_actions_t* actions = nullptr,
                      const std::vector<std::string>* environment = nullptr) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults, none;
    sigemptyset(&defaults);
    for (int sig : {SIGINT, SIGQUIT, SIGPIPE, SIGHUP, SIGTERM, SIGCHLD, SIGALRM})
        sigaddset(&defaults, sig);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK |
                                        POSIX_SPAWN_SETPGROUP);
    std::vector<char*> envp;
    if (environment) {
        for (const std::string& e : *environment) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
    }
    pid_t pid = -1;
    const int error = posix_spawn(&pid, program.c_str(), actions, &attr, argv.data(),
                                  environment ? envp.data() : environ);
    posix_spawnattr_destroy(&attr);
    return error == 0 ? pid : -1;
}

ProgramRun Ended(int status) {
    ProgramRun run;
    if (WIFSIGNALED(status)) {
        run.How = ProgramRun::Ending::Signalled;
        run.Status = WTERMSIG(status);
    } else {
        run.How = ProgramRun::Ending::Exited;
        run.Status = WEXITSTATUS(status);
    }
    return run;
}

ProgramRun KillGroup(pid_t pid, ProgramRun::Ending why) {
    kill(-pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    ProgramRun run;
    run.How = why;
    return run;
}

// Blocks on the child's pidfd (or, without one, wakes once a second) with
// the stop signals let in only while it sleeps.
void SleepUntilChange(int pidFd, double seconds, const sigset_t& open) {
    const double slice = pidFd >= 0 ? seconds : std::min(seconds, 1.0);
    struct timespec wait {};
    wait.tv_sec = time_t(slice);
    wait.tv_nsec = long((slice - double(wait.tv_sec)) * 1e9);
    struct pollfd fd {pidFd, POLLIN, 0};
    ppoll(pidFd >= 0 ? &fd : nullptr, pidFd >= 0 ? 1 : 0, seconds < 0 ? nullptr : &wait, &open);
}

// Ends the child's group when a signal asked us to stop or the time is
// up; `run` then says which.
bool StoppedOrLate(pid_t pid, double deadline, double timeoutSeconds, ProgramRun& run) {
    if (gStopAsked) {
        run = KillGroup(pid, ProgramRun::Ending::Interrupted);
        return true;
    }
    if (timeoutSeconds > 0 && deadline - MonotonicSeconds() <= 0) {
        run = KillGroup(pid, ProgramRun::Ending::TimedOut);
        return true;
    }
    return false;
}

// The child's pidfd, or nothing where the kernel has none.
UniqueFd PidFdOf(pid_t pid) { return UniqueFd(int(syscall(SYS_pidfd_open, pid, 0))); }

ProgramRun WaitLimited(pid_t pid, double timeoutSeconds, const sigset_t& open) {
    const UniqueFd pidFd = PidFdOf(pid);
    const double deadline = MonotonicSeconds() + timeoutSeconds;
    ProgramRun run;
    for (;;) {
        int status = 0;
        const pid_t got = waitpid(pid, &status, WNOHANG);
        if (got == pid) {
            run = Ended(status);
            break;
        }
        if (got < 0 && errno != EINTR) break;  // not ours to wait for: treat as not started
        if (StoppedOrLate(pid, deadline, timeoutSeconds, run)) break;
        const double left = deadline - MonotonicSeconds();
        SleepUntilChange(pidFd.Get(), timeoutSeconds > 0 ? left : (pidFd.Valid() ? -1 : 1.0), open);
    }
    return run;
}

}  // namespace

ProgramRun RunProgramLimited(const std::vector<std::string>& words, double timeoutSeconds) {
    LimitedRunOptions options;
    options.TimeoutSeconds = timeoutSeconds;
    return RunProgramLimited(words, options).Run;
}

namespace {

// How much of a program's error output is passed on to ours.
constexpr size_t LongestPassedOn = 64 * 1024;

struct ErrorPipe {
    UniqueFd Fd;
    size_t Limit = 0, PassedOn = 0;
    std::string* Head = nullptr;
};

// Takes what is waiting in the pipe; false at its end.
bool TakeErrorOutput(ErrorPipe& p) {
    char buffer[4096];
    const ssize_t got = read(p.Fd.Get(), buffer, sizeof buffer);
    if (got < 0) return errno == EINTR || errno == EAGAIN;
    if (got == 0) return false;
    const size_t n = size_t(got);
    if (p.Head->size() < p.Limit) p.Head->append(buffer, std::min(n, p.Limit - p.Head->size()));
    const size_t pass = std::min(n, LongestPassedOn - std::min(LongestPassedOn, p.PassedOn));
    for (size_t done = 0; done < pass;) {
        const ssize_t w = write(STDERR_FILENO, buffer + done, pass - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) break;
        done += size_t(w);
    }
    p.PassedOn += n;
    return true;
}

enum class ChildState { Running, Ended, Lost };

// The program has ended when it is a zombie: its group is then still ours
// to end, and it is reaped only after.
ChildState StateOf(pid_t pid) {
    siginfo_t info {};
    if (waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
        return errno == EINTR ? ChildState::Running : ChildState::Lost;
    return info.si_pid == pid ? ChildState::Ended : ChildState::Running;
}

ProgramRun WaitEndingGroup(pid_t pid, double timeoutSeconds, const sigset_t& open, ErrorPipe& pipe) {
    const UniqueFd pidFd = PidFdOf(pid);
    const double deadline = MonotonicSeconds() + timeoutSeconds;
    ProgramRun run;
    for (;;) {
        const ChildState state = StateOf(pid);
        if (state == ChildState::Lost) break;  // not ours to wait for: treat as not started
        if (state == ChildState::Ended) {
            kill(-pid, SIGKILL);
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            run = Ended(status);
            break;
        }
        if (StoppedOrLate(pid, deadline, timeoutSeconds, run)) break;
        const double left = deadline - MonotonicSeconds();
        // Without a pidfd, wake once a second to look.
        const double slice = pidFd.Valid() ? left : std::min(timeoutSeconds > 0 ? left : 1.0, 1.0);
        struct timespec wait {};
        wait.tv_sec = time_t(std::max(slice, 0.0));
        wait.tv_nsec = long((std::max(slice, 0.0) - double(wait.tv_sec)) * 1e9);
        struct pollfd fds[2] = {{pidFd.Get(), POLLIN, 0}, {pipe.Fd.Get(), POLLIN, 0}};
        const bool unlimited = timeoutSeconds <= 0 && pidFd.Valid();
        ppoll(fds, 2, unlimited ? nullptr : &wait, &open);
        if (pipe.Fd.Valid() && (fds[1].revents & (POLLIN | POLLHUP)) && !TakeErrorOutput(pipe))
            pipe.Fd.Reset();
    }
    return run;
}

// Both ends held; false when the pipe could not be made.
bool MakePipe(UniqueFd& readEnd, UniqueFd& writeEnd, int flags) {
    int fds[2];
    if (pipe2(fds, flags) != 0) return false;
    readEnd.Reset(fds[0]);
    writeEnd.Reset(fds[1]);
    return true;
}

}  // namespace

LimitedRun RunProgramLimited(const std::vector<std::string>& words, const LimitedRunOptions& options) {
    LimitedRun result;
    if (words.empty()) return result;
    const std::string program = FindProgram(words[0]);
    if (program.empty()) return result;
    ErrorPipe pipe{UniqueFd(), options.ErrorHeadBytes, 0, &result.ErrorHead};
    UniqueFd writeEnd;
    if (options.ErrorHeadBytes > 0 && !MakePipe(pipe.Fd, writeEnd, O_CLOEXEC | O_NONBLOCK))
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (writeEnd.Valid()) posix_spawn_file_actions_adddup2(&actions, writeEnd.Get(), STDERR_FILENO);
    const std::vector<std::string> environment = EnvironmentWith(options.Environment);
    SavedSignals saved;
    TakeSignals(saved);
    const pid_t pid = SpawnInOwnGroup(program, words, &actions, &environment);
    posix_spawn_file_actions_destroy(&actions);
    writeEnd.Reset();
    if (pid > 0) {
        sigset_t open = saved.mask;
        for (int sig : StopSignals) sigdelset(&open, sig);
        result.Run = WaitEndingGroup(pid, options.TimeoutSeconds, open, pipe);
        // What it said before it ended; a writer that left the group is not waited for.
        while (pipe.Fd.Valid() && TakeErrorOutput(pipe)) {
            struct pollfd p {pipe.Fd.Get(), POLLIN, 0};
            if (poll(&p, 1, 0) <= 0) break;
        }
    }
    pipe.Fd.Reset();
    GiveSignalsBack(saved);
    return result;
}

namespace {

enum class ReadEnd { Done, TimedOut, Stopped };

// Reads `fd` to its end, blocked in ppoll with the stop signals let in.
ReadEnd ReadUntilEnd(int fd, double deadline, double timeoutSeconds, const sigset_t& open,
                     std::string& text) {
    for (;;) {
        if (gStopAsked) return ReadEnd::Stopped;
        const double left = deadline - MonotonicSeconds();
        if (timeoutSeconds > 0 && left <= 0) return ReadEnd::TimedOut;
        struct timespec wait {};
        wait.tv_sec = time_t(left);
        wait.tv_nsec = long((left - double(wait.tv_sec)) * 1e9);
        struct pollfd p {fd, POLLIN, 0};
        const int ready = ppoll(&p, 1, timeoutSeconds > 0 ? &wait : nullptr, &open);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return ReadEnd::Done;
        if (ready == 0) continue;
        char buffer[4096];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got > 0) text.append(buffer, size_t(got));
        else if (got == 0 || errno != EINTR) return ReadEnd::Done;
    }
}

}  // namespace

ProgramOutput RunProgramForOutput(const std::vector<std::string>& words, double timeoutSeconds) {
    ProgramOutput out;
    if (words.empty()) return out;
    const std::string program = FindProgram(words[0]);
    UniqueFd readEnd, writeEnd;
    if (program.empty() || !MakePipe(readEnd, writeEnd, O_CLOEXEC)) return out;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, writeEnd.Get(), 1);
    posix_spawn_file_actions_adddup2(&actions, writeEnd.Get(), 2);
    SavedSignals saved;
    TakeSignals(saved);
    const double deadline = MonotonicSeconds() + timeoutSeconds;
    const pid_t pid = SpawnInOwnGroup(program, words, &actions);
    posix_spawn_file_actions_destroy(&actions);
    writeEnd.Reset();
    if (pid > 0) {
        sigset_t open = saved.mask;
        for (int sig : StopSignals) sigdelset(&open, sig);
        const ReadEnd end = ReadUntilEnd(readEnd.Get(), deadline, timeoutSeconds, open, out.Text);
        if (end == ReadEnd::Done)
            out.Run = WaitLimited(
                pid, timeoutSeconds > 0 ? std::max(deadline - MonotonicSeconds(), 0.001) : 0, open);
        else
            out.Run = KillGroup(pid, end == ReadEnd::TimedOut ? ProgramRun::Ending::TimedOut
                                                              : ProgramRun::Ending::Interrupted);
    }
    readEnd.Reset();
    GiveSignalsBack(saved);
    return out;
}
