// The DOOR32.SYS reader in the table: the file read like the other text
// drop files, then the pure parse.
#include "dropfiles/door32sys.h"
#include "dropfiles/getsys.h"
#include "dropfiles/textdrop.h"

namespace {

constexpr int Door32SysLines = 11;
constexpr int16_t Door32SysLocation = 32;

}  // namespace

DropFileResult ReadDoor32Sys(DropFileState& state, DropFileKept& kept) {
    SessionInfo.DropFileKind = Door32SysKind;
    DropFileLines lines;
    const DropFileResult read = ReadDropFileLines(SessionInfo.DropFilePath, Door32SysLines,
                                                  true, Door32SysLocation, lines);
    if (!read.Ok()) return read;
    const std::vector<std::string> numbered(lines.line.begin() + 1, lines.line.end());
    kept.door32 = ParseDoor32Sys(numbered, SessionInfo);
    ApplyNoLogonTimeRule();
    // The emulation line tells of ANSI before the terminal test.
    if (kept.door32.ansiEnabled) state.AnsiEnabled = true;
    return DropFileDone();
}
