// Targets whose parser reads a file get a scratch directory of their own,
// made once and entered, on tmpfs where there is one (a replace fsyncs).
// So corpus directories and the artifact prefix must be absolute paths.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <dirent.h>
#include <unistd.h>

inline std::string& ScratchDirectory() {
    static std::string dir;
    return dir;
}

// Empties it, so what one input wrote never meets the next.
inline void ClearScratchDirectory() {
    const std::string& dir = ScratchDirectory();
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') unlink((dir + "/" + e->d_name).c_str());
        closedir(d);
    }
}

inline void RemoveScratchDirectory() {
    ClearScratchDirectory();
    rmdir(ScratchDirectory().c_str());
}

inline void EnterScratchDirectory() {
    static bool entered = false;
    if (entered) return;
    const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string dir = std::string(base) + "/norvx-fuzz-XXXXXX";
    if (!mkdtemp(dir.data()) || chdir(dir.c_str()) != 0) std::abort();
    ScratchDirectory() = dir;
    std::atexit(RemoveScratchDirectory);
    entered = true;
}

inline void WriteScratchFile(const char* name, const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(name, "wb");
    if (!file) std::abort();
    if (size && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
}

// The input cut into `count` parts at each Separator; missing parts are empty.
inline std::vector<std::string> SplitInput(const uint8_t* data, size_t size, size_t count) {
    static const std::string Separator = "\xfe\xfe" "FILE" "\xfe\xfe";
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> parts;
    size_t start = 0;
    while (parts.size() + 1 < count) {
        const size_t at = bytes.find(Separator, start);
        if (at == std::string::npos) break;
        parts.push_back(bytes.substr(start, at - start));
        start = at + Separator.size();
    }
    parts.push_back(bytes.substr(start));
    parts.resize(count);
    return parts;
}

inline void WriteScratchFile(const std::string& name, const std::string& bytes) {
    WriteScratchFile(name.c_str(), reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// A check that fails is a finding, as a sanitizer report is.
#define FUZZ_CHECK(condition)                                              \
    do {                                                                   \
        if (!(condition)) {                                                \
            std::fprintf(stderr, "check failed: %s (%s:%d)\n", #condition, \
                         __FILE__, __LINE__);                              \
            std::abort();                                                  \
        }                                                                  \
    } while (0)
