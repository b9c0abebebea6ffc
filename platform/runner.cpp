#include "platform/runner.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/renderer.h"
#include "platform/sysop_console.h"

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

std::string OnPath(const std::string& name) {
    if (name.find('/') != std::string::npos) return Executable(name) ? name : "";
    const char* path = std::getenv("PATH");
    std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (Executable(candidate)) return candidate;
        start = end + 1;
    }
    return "";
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
    RenderInvalidate();
    return result;
}

int RunProgram(const std::string& commandLine) {
    std::vector<std::string> words = SplitAtBlanks(commandLine);
    if (words.empty()) return -1;
    std::string program = OnPath(words[0]);
    if (program.empty()) program = OnPath(Lower(words[0]));
    if (program.empty()) return -1;
    return SpawnAndWait(program, words, nullptr);
}

std::string FindProgram(const std::string& name) {
    const std::string program = OnPath(name);
    return program.empty() ? OnPath(Lower(name)) : program;
}
