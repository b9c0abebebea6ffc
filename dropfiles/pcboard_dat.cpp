/*
 * Finds PCBOARD.DAT, reads it whole and takes three of its lines for the session. LookUpPcboardDat
 * settles the path, parses into a PcboardDat and only then copies the results, so a failed read or
 * a short file leaves UserFilePath and CallerLogBase as they were. PcbDatPath is set before either
 * can fail.
 */
#include "dropfiles/pcboard_dat.h"

#include <cerrno>
#include <cstdlib>

#include "dropfiles/pcboard_fields.h"
#include "dropfiles/textdrop.h"
#include "platform/files.h"

namespace {

constexpr size_t UsersSysNameLength = 9;  // USERS.SYS

std::string WithoutLast(const std::string& text, size_t count) {
    // The test keeps the unsigned subtraction from wrapping; a text shorter than count gives an
    // empty string.
    return text.substr(0, text.size() > count ? text.size() - count : 0);
}

}  // namespace

std::string PcboardDatPathFor(int16_t kind, const std::string& dropFilePath, const std::string& pcbdat) {
    if (!pcbdat.empty()) return pcbdat;
    // PCBOARD.SYS loses its last three letters and becomes PCBOARD.DAT.
    if (kind == 1) return WithoutLast(TrimmedLine(dropFilePath), 3) + "DAT";
    return WithoutLast(dropFilePath, UsersSysNameLength) + "PCBOARD.DAT";
}

bool ParsePcboardDat(const std::vector<std::string>& lines, PcboardDat& dat) {
    // Guards the fixed indexes below, which count from 0: lines[28] is the 29th line.
    if (lines.size() < static_cast<size_t>(PcboardDatLines)) return false;
    // Paths typed in a DOS editor may carry trailing blanks.
    dat.userFilePath = TrimmedLine(lines[28]);
    dat.callerLogBase = TrimmedLine(lines[29]);
    dat.afterCallLine = NumberOf32(lines[77]);
    return true;
}

void ApplyAfterCallRule(const PcboardDat& dat, SessionInfoRecord& s) {
    // Only a single blank is replaced; an action already chosen stands.
    if (dat.afterCallLine == -1 && s.AfterCallAction == " ") s.AfterCallAction = "X";
}

DropFileResult LookUpPcboardDat(int16_t kind, int16_t location) {
    SessionInfoRecord& s = SessionInfo;
    const char* pcbdat = std::getenv("PCBDAT");
    s.PcbDatPath = PcboardDatPathFor(kind, s.DropFilePath, pcbdat ? pcbdat : "");
    std::string bytes;
    if (const FileResult read = ReadWholeFile(s.PcbDatPath, bytes); !read)
        return DropFileFailed(read, location);
    PcboardDat dat;
    if (!ParsePcboardDat(SplitTextLines(bytes), dat)) return DropFileError(RecordPastEnd, location);
    s.UserFilePath = dat.userFilePath;
    s.CallerLogBase = dat.callerLogBase;
    ApplyAfterCallRule(dat, s);
    return DropFileDone();
}
