// Numbered texts of one language, loaded from its compiled pair
// <name>.idx and <name>.cpl.
#pragma once
#include <array>
#include <string>
#include <vector>

constexpr int LanguageTextCount = 63;

// Texts by number, 1 to LanguageTextCount; element 0 is never used.
using LanguageTable = std::array<std::string, LanguageTextCount + 1>;

// Fills texts 1 to `count` of `table` from name + ".idx" and name + ".cpl",
// the name taken as given (a path is kept) and looked up blind to case.
// The .idx record alone says where a text lies and how long it is.
//
// Every text that cannot be read (files missing, index too short, a record
// pointing outside the .cpl file, a read error) becomes empty. The result is
// how many of the texts 1 to `count` were read from the files: the caller
// compares it with `count` to tell a missing or short language (0 when the
// files are missing). Texts above `count` are left as they were; `count`
// is clamped to 0..LanguageTextCount.
int LoadLanguage(const std::string& name, LanguageTable& table, int count);

// Texts `first` to `first` + `count` - 1 of any numbers, those above
// LanguageTextCount too (a language may hold more texts than a table),
// into `texts`, each empty when it cannot be read as above. Returns how
// many were read: fewer when the language has no such texts.
int LoadLanguageTexts(const std::string& name, int first, int count,
                      std::vector<std::string>& texts);
