// The editor's work file lng.ind: one 258-byte EntryRecord per entry.
#pragma once
#include <string>
#include <vector>

#include "language/lng_entry.h"

constexpr char WorkFileName[] = "lng.ind";

// Creates or empties the file. Returns 0 or an errno value.
int WriteWorkFile(const std::string& path, const std::vector<EntryRecord>& entries);

// False when the file cannot be read or does not hold whole records.
bool ReadWorkFile(const std::string& path, std::vector<EntryRecord>& entries);

// Records `first` (from 0) onwards, in place. Returns 0 or an errno value.
int WriteWorkRecords(const std::string& path, int first,
                     const std::vector<EntryRecord>& records);
// Up to `count` records from `first`; fewer at the end of the file. False
// when the file cannot be read.
bool ReadWorkRecords(const std::string& path, int first, int count,
                     std::vector<EntryRecord>& records);
// Whole records in the file, or -1 when it cannot be read.
int CountWorkRecords(const std::string& path);
