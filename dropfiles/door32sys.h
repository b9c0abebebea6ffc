// DOOR32.SYS, the drop file of today's BBS servers: eleven lines, the first
// two naming the caller's line (its kind and an inherited handle). The host
// keeps the file; nothing is written back.
#pragma once
#include <string>
#include <vector>
#include "dropfiles/session.h"

enum class Door32CommType { Local = 0, Serial = 1, Telnet = 2 };

struct Door32Line {
    Door32CommType type = Door32CommType::Local;
    int handle = -1;            // the inherited descriptor; -1 when none
    std::string bbsSoftware;    // line 4, as read
    bool ansiEnabled = false;   // the emulation line says ANSI
};

// Fills the caller's fields of `into` from the file's lines (index 0 is
// line 1; missing lines read as empty, each trimmed) and gives the line.
// Touches nothing else: no clock, no screen, no file.
Door32Line ParseDoor32Sys(const std::vector<std::string>& lines, SessionInfoRecord& into);
