// One reminder on its way to a host's message base.
#pragma once
#include <ctime>
#include <string>
#include <vector>

struct ReminderPost {
    std::string receiver;
    bool isPrivate = false;
    std::string letterPath;          // the letter file as it lies on disk
    std::vector<std::string> lines;  // its lines, code page 437
    std::time_t now = 0;
};

struct PostResult {
    bool ok = false;
    bool refusedForGood = false;  // no such user or sub: waiting changes nothing
    std::string error;  // one line for standard error
};
