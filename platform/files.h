// DOS file names on Linux: backslashes are separators, a drive prefix "X:"
// maps to the directory in NORVX_DRIVE_X (or is dropped), and each component is matched blind to case
// when the name as given does not exist. DOS text files: CR LF written; CR LF,
// lone LF and a last line without an end read as lines.
#pragma once
#include <string>
#include <vector>

// The path to open for `dosName`. A name that matches nothing comes back
// translated but otherwise as given, so a new file is created under it.
std::string ResolvePath(const std::string& dosName);

bool ReadTextLines(const std::string& dosName, std::vector<std::string>& lines);
bool ReadWholeFile(const std::string& dosName, std::string& bytes);
// Creates or truncates the file and writes `bytes`; 0 or an errno value.
int WriteWholeFile(const std::string& dosName, const std::string& bytes);

// Deletes the file; 0, or an errno value (ENOENT when there was none).
int RemoveFile(const std::string& dosName);

// Replaces `dosName` by a complete, flushed temporary written beside it under
// `tempName`, with one checked rename(2). Returns 0 or an errno value; on
// failure the old file stays.
int ReplaceFile(const std::string& dosName, const std::string& tempName,
                const std::string& contents);

struct FileReplacement {
    std::string dosName;
    std::string tempName;
    const std::string* contents;
};
// Several files replaced together: every temporary is written and flushed
// before the first rename, so a full disk changes none of them.
int ReplaceFiles(const std::vector<FileReplacement>& files);
