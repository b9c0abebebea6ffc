// Loading the 63 texts of a shipped language, as the door does at start-up
// and after every language choice. Target: under 100 microseconds a load.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "language/language.h"

int main() {
    const std::string name = std::string(NORVX_BINARY_DIR) + "/languages/ENGLISH";
    LanguageTable table;
    if (LoadLanguage(name, table, LanguageTextCount) != LanguageTextCount) {
        std::fprintf(stderr, "cannot load %s: build the languages target\n", name.c_str());
        return 1;
    }
    constexpr int Rounds = 20000;
    std::vector<double> micros;
    micros.reserve(Rounds);
    for (int i = 0; i < Rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        LoadLanguage(name, table, LanguageTextCount);
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::sort(micros.begin(), micros.end());
    double total = 0;
    for (double m : micros) total += m;
    std::printf("LoadLanguage, 63 texts of ENGLISH: median %.1f us, mean %.1f us, "
                "99th percentile %.1f us (target < 100 us)\n",
                micros[Rounds / 2], total / Rounds, micros[Rounds * 99 / 100]);
    return 0;
}
