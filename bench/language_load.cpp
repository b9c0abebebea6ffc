// Loading the 63 texts of a shipped language, as the door does at start-up
// and after every language choice. Limit: a median under 100 microseconds
// a load. Every load must give the texts of the language's source, or the
// benchmark fails. Arguments, both optional: the compiled pair's name
// (the build's ENGLISH) and its source (languages/ENGLISH.lng).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "language/language.h"
#include "language/lng_source.h"

namespace {

constexpr double LimitMicros = 100;
constexpr int Rounds = 20000;

// The texts as the compiler writes them: trailing spaces left off.
bool SourceTexts(const std::string& source, LanguageTable& texts) {
    std::vector<EntryRecord> entries;
    if (ReadSource(source, entries).Status != SourceStatus::Ok ||
        entries.size() < static_cast<size_t>(LanguageTextCount))
        return false;
    for (int n = 1; n <= LanguageTextCount; ++n)
        texts[n] = WithoutTrailingSpaces(EntryText(entries[n - 1]));
    return true;
}

// The first text that differs, or 0.
int FirstDifferent(const LanguageTable& loaded, const LanguageTable& expected) {
    for (int n = 1; n <= LanguageTextCount; ++n)
        if (loaded[n] != expected[n]) return n;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string name =
        argc > 1 ? argv[1] : std::string(NORVX_BINARY_DIR) + "/languages/ENGLISH";
    const std::string source =
        argc > 2 ? argv[2] : std::string(NORVX_SOURCE_DIR) + "/languages/ENGLISH.lng";
    LanguageTable expected;
    if (!SourceTexts(source, expected)) {
        std::fprintf(stderr, "cannot read the %d texts of %s\n", LanguageTextCount, source.c_str());
        return 1;
    }
    std::vector<double> micros;
    micros.reserve(Rounds);
    for (int i = 0; i < Rounds; ++i) {
        LanguageTable table;
        const auto start = std::chrono::steady_clock::now();
        const int loaded = LoadLanguage(name, table, LanguageTextCount);
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        const int wrong = FirstDifferent(table, expected);
        if (loaded != LanguageTextCount || wrong != 0) {
            std::fprintf(stderr, "load %d of %s: %d texts read, text %d not as in %s\n", i + 1,
                         name.c_str(), loaded, wrong, source.c_str());
            return 1;
        }
    }
    std::sort(micros.begin(), micros.end());
    double total = 0;
    for (double m : micros) total += m;
    const double median = micros[Rounds / 2];
    std::printf("LoadLanguage, %d texts of %s: median %.1f us, mean %.1f us, "
                "99th percentile %.1f us (limit %.0f us)\n",
                LanguageTextCount, name.c_str(), median, total / Rounds,
                micros[Rounds * 99 / 100], LimitMicros);
    return median < LimitMicros ? 0 : 1;
}
