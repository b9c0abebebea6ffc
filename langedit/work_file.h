// The editor's work file lng.ind: one 258-byte EntryRecord per entry.
// A session holds it open and locked from its creation to its removal, so
// a second session in the same directory is refused instead of sharing it,
// and every read and write goes to the file this session created.
#pragma once
#include <cerrno>
#include <string>
#include <vector>

#include "language/lng_entry.h"
#include "platform/file_result.h"

constexpr char WorkFileName[] = "lng.ind";

// CreateWorkFile's error while another session holds the work file.
constexpr int WorkFileInUse = EWOULDBLOCK;

// Creates the work file afresh under `path` (a left-over one, whose session
// has ended, is removed first; a link is never followed) and holds it.
// Fails with WorkFileInUse or the cause.
FileResult CreateWorkFile(const std::string& path);
// Deletes the held work file and lets it go; nothing when none is held.
void RemoveWorkFile();

// The whole file.
FileResult WriteWorkFile(const std::vector<EntryRecord>& entries);
// Fails when the file cannot be read, or with EBADMSG when it does not
// hold whole records.
FileResult ReadWorkFile(std::vector<EntryRecord>& entries);

// Records `first` (from 0) onwards, in place.
FileResult WriteWorkRecords(int first, const std::vector<EntryRecord>& records);
// Up to `count` records from `first`; fewer at the end of the file.
FileResult ReadWorkRecords(int first, int count, std::vector<EntryRecord>& records);
// Whole records in the file, or -1 when it cannot be read.
int CountWorkRecords();
