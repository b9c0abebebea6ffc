// Reading a whole .lng source into entries, with the checks the editor
// makes before it lets a source be edited or compiled.
#pragma once
#include <string>
#include <vector>

#include "language/lng_entry.h"

enum class SourceStatus {
    Ok,
    CannotOpen,
    TextTooLong,      // a text longer than its maximum length
    BadMaxLength,     // maximum length not a number from 0 to 127
    NoClosingPair,    // an entry line without its closing `",`
    WriteFailed,      // the editor's work file could not be written
    WorkFileInUse,    // another editing session holds the work file
};

struct SourceResult {
    SourceStatus Status = SourceStatus::Ok;
    int EntryNumber = 0;   // the refused entry, comment lines not counted
    int Error = 0;         // WriteFailed: the errno value that says why
};

// Entries of `sourceName` in file order. Stops at the first refused entry.
SourceResult ReadSource(const std::string& sourceName,
                        std::vector<EntryRecord>& entries);

// One line for the sysop, e.g. `FRENCH.lng: entry 5: text longer than its
// maximum length`.
std::string DescribeSourceResult(const std::string& sourceName,
                                 const SourceResult& result);
