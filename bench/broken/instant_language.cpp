// A loader that says it read every text and reads none: bench_language_load
// built with it must fail (tests/e2e/test_benchmarks_fail.py).
#include "language/language.h"

int LoadLanguage(const std::string&, LanguageTable&, int count) { return count; }
