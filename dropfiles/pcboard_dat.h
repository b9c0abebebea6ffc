// The host's configuration PCBOARD.DAT: where the user file and the
// caller log are, and whether the host exits after this caller.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "dropfiles/dropfile.h"
#include "dropfiles/session.h"

constexpr int PcboardDatLines = 119;

struct PcboardDat {
    std::string userFilePath;   // line 29
    std::string callerLogBase;  // line 30
    int32_t afterCallLine = 0;  // line 78
};

// PCBDAT when set; else beside the drop file of `kind` (1 PCBOARD.SYS,
// 2 USERS.SYS).
std::string PcboardDatPathFor(int16_t kind, const std::string& dropFilePath, const std::string& pcbdat);
// False for a file of fewer than 119 lines.
bool ParsePcboardDat(const std::vector<std::string>& lines, PcboardDat& dat);
// Line 78 at -1 makes a blank after-call action "X".
void ApplyAfterCallRule(const PcboardDat& dat, SessionInfoRecord& s);

// The lookup for `kind`: PcbDatPath, UserFilePath and CallerLogBase, and
// the after-call rule. A missing or short file is an error at `location`.
DropFileResult LookUpPcboardDat(int16_t kind, int16_t location);
