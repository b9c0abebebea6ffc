// What the command line asks for: the usage screen, one file to edit, or a
// search whose result the sysop picks from the selection box.
#pragma once
#include <functional>
#include <string>
#include <vector>

constexpr char DefaultMask[] = "*.lng";

struct SourceChoice {
    enum Kind { Usage, Direct, Search } kind = Usage;
    std::string source;          // Direct: the file to edit
    std::string directoryPart;   // Search: put before a chosen name
    std::string mask;            // Search: the names to list
};

// How the choice looks at the file system (tests stand in for it).
struct FileProbe {
    std::function<bool(const std::string&)> isFile;
    std::function<bool(const std::string&)> isDirectory;
};

// `args` are the words after the program's name.
SourceChoice ChooseSource(const std::vector<std::string>& args, const FileProbe& probe);

// Plain files and directories, names taken as DOS names (backslashes,
// drive letters, case-blind).
FileProbe DiskProbe();
