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
