// norvx --check: the door's start-up, step by step and without a caller,
// each step's finding or fault on one line. It reads; it writes nothing, so
// it is safe on a live node.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include "door/norvx.h"
#include "dropfiles/door32sys.h"
#include "dropfiles/getsys.h"
#include "dropfiles/kept.h"
#include "dropfiles/session.h"
#include "dropfiles/textdrop.h"
#include "framework/vestra.h"
#include "platform/files.h"
#include "platform/runner.h"
#include "platform/serial.h"

namespace {

// What the drop file's reader kept, for the line check; nothing is written back.
DropFileKept CheckedKept;

constexpr char JamSignature[] = {'J', 'A', 'M', '\0'};
constexpr char BaseDirVariable[] = "MSGFORM_BASEDIR";
// msgform's check may ask a host's tool for its areas, which takes a moment.
constexpr double MsgformCheckSeconds = 30;

std::vector<SetupFinding>* Out = nullptr;

void Say(SetupVerdict verdict, const std::string& text) { Out->push_back({verdict, text}); }
void Ok(const std::string& text) { Say(SetupVerdict::Ok, text); }
void Warn(const std::string& text) { Say(SetupVerdict::Warn, text); }
void Fail(const std::string& text) { Say(SetupVerdict::Fail, text); }

std::string Code(int16_t code) {
    return "error " + std::to_string(code) + " (" + ErrorText(code) + ")";
}

std::string CurrentDirectory() {
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) ? buffer : ".";
}


// --- configuration ---

// The door looks for LOCAL and /FD anywhere on its command line.
void WarnWordsInPath(const std::string& name) {
    const CommandLineOptions read = ReadCommandLine(name);
    if (read.Local)
        Warn("configuration " + name + ": its name holds LOCAL, so the door would start a local "
             "session; give it by a relative name");
    if (read.Fossil)
        Warn("configuration " + name + ": its name holds /FD, so the door would take the caller "
             "on standard input and output; give it by a relative name");
}

bool CheckConfiguration(const std::string& name, std::vector<std::string>& lines) {
    if (name.empty()) {
        Fail("no configuration file named: norvx --check NORVX.CFG");
        return false;
    }
    WarnWordsInPath(name);
    std::string bytes;
    errno = 0;
    if (!ReadWholeFile(name, bytes)) {
        Fail("configuration " + name + ": " + std::strerror(errno ? errno : ENOENT) +
             " (looked for in " + CurrentDirectory() + "; the door would end with " + Code(53) +
             "): start the door in its own directory with the file's name");
        return false;
    }
    lines = SplitTextLines(bytes);
    const size_t needed = FrameworkLineCount(lines);
    if (lines.size() < needed) {
        Fail("configuration " + name + ": " + std::to_string(lines.size()) +
             " lines, the framework needs " + std::to_string(needed) +
             " before the door's items (the door would end with " + Code(62) + ")");
        return false;
    }
    Ok("configuration " + ResolvePath(name) + ": BBS \"" + lines[1] + "\", sysop " + lines[2] +
       " " + lines[3]);
    return true;
}

bool CheckItems(const std::vector<std::string>& lines, ReminderSettingsRecord& settings) {
    const auto skip = static_cast<long>(FrameworkLineCount(lines));
    const std::vector<std::string> items(lines.begin() + skip, lines.end());
    const SettingsFault fault = ParseReminderSettings(items, settings);
    if (fault != SettingsFault::None) {
        Fail(std::string("door items: ") + SettingsFaultText(fault) + " (the door would end with " +
             Code(SettingsFaultCode(fault)) + "); see norvx.cfg(5)");
        return false;
    }
    Ok("door items: message base " + settings.MessageBase + ", language " + settings.LanguageName +
       ", date style " + UpperCase(settings.DateStyle) + ", sysop level " +
       std::to_string(settings.SysopLevel) + ", activity log " +
       (settings.LogActivity ? "on" : "off") + ", GOODUSER.TXT " +
       (settings.ShowGoodUser ? "shown" : "not shown"));
    return true;
}

// --- drop file ---

void WarnUnsetTokens(const std::string& line) {
    const std::string upper = UpperCase(line);
    for (const char* variable : {"PCBDRIVE", "PCBDIR", "PCBNODE", "WCNODEID"}) {
        const std::string token = std::string("%") + variable + "%";
        if (upper.find(token) == std::string::npos || std::getenv(variable)) continue;
        Warn("drop file line " + token + ": " + variable +
             " is not set here, so the token is removed; the host must set it, or pass /NODE:n");
    }
}

std::string CallerSummary() {
    const SessionInfoRecord& s = SessionInfo;
    std::string text = "caller " + s.FullName + ", level " + std::to_string(s.SecurityLevel) +
                       ", " + std::to_string(s.MinutesAtEntry) + " minutes, node " +
                       std::to_string(s.Node);
    if (s.ConnectSpeed == "LOCAL") return text + ", a local log-on";
    return text + ", port COM" + std::to_string(s.ComPort) + ", " + s.ConnectSpeed;
}

void CheckCallersLine(const SetupCheckOptions& options) {
    const SessionInfoRecord& s = SessionInfo;
    if (s.ConnectSpeed == "LOCAL") return;
    if (options.CallerOnStdio) {
        Ok("caller's line: standard input and output (/FD)");
        return;
    }
    if (s.DropFileKind == Door32SysKind) {
        const Door32Line& line = CheckedKept.door32;
        if (line.handle < 0)
            Fail("caller's line: DOOR32.SYS gives the handle " + std::to_string(line.handle) +
                 ", which no door can inherit (the door would end with " + Code(68) +
                 "): add /FD, the host then hands the caller over on standard input and output");
        else
            Ok("caller's line: the handle " + std::to_string(line.handle) +
               " of DOOR32.SYS, which the host must let the door inherit");
        return;
    }
    const std::string device = SerialDevicePath(s.ComPort);
    if (access(device.c_str(), R_OK | W_OK) == 0)
        Ok("caller's line: COM" + std::to_string(s.ComPort) + " is " + device);
    else
        Warn("caller's line: COM" + std::to_string(s.ComPort) + " is " + device + ": " +
             std::strerror(errno) + " (set NORVX_COM" + std::to_string(s.ComPort) +
             ", or add /FD when the host gives the caller on standard input and output)");
}

void ReadGtUserLines(const std::vector<std::string>& lines) {
    SessionInfo.ComPort = std::max<int16_t>(1, ValueOf16(lines[4]));
    SessionInfo.Node = std::max<int16_t>(1, ValueOf16(lines[5]));
}

bool CheckDropFile(const SetupCheckOptions& options, const std::vector<std::string>& lines) {
    if (options.DropFile.empty()) WarnUnsetTokens(lines[0]);
    SessionInfo = SessionInfoRecord{};
    const std::string& named = options.DropFile.empty() ? lines[0] : options.DropFile;
    SessionInfo.DropFilePath = DropFilePathFromLine(named);
    const std::string& path = SessionInfo.DropFilePath;
    const DropFileChoice choice = ChooseDropFileReader(path);
    if (choice.what == DropFileChoiceKind::Unknown || !choice.reader) {
        Fail("drop file " + path + ": the name picks no reader; it must end in DOOR.SYS, "
             "DOOR32.SYS, PCBOARD.SYS, USERS.SYS, CALLINFO.BBS, DORINFOx.DEF, SFDOORS.DAT, "
             "USERINFO.DAT, GTUSER.BBS or TRIBBS.SYS");
        return false;
    }
    if (choice.what == DropFileChoiceKind::GtUser) ReadGtUserLines(lines);
    DropFileState state;
    const DropFileResult result = choice.reader(state, CheckedKept);
    const std::string where = "drop file " + ResolvePath(path) + " (" + choice.name + ")";
    if (result.end == DropFileEnd::Message) {
        Fail(where + ": " + result.message);
        return false;
    }
    if (!result.Ok()) {
        const int16_t code = result.code != 0 ? result.code : ErrorCodeFromErrno(result.errnoValue);
        std::string text = where + ": " + Code(code);
        if (result.location != 0) text += " at location " + std::to_string(result.location);
        if (result.errnoValue != 0) text += ", " + std::string(std::strerror(result.errnoValue));
        if (result.errnoValue == ENOENT)
            text += ": check line 1 of the configuration (or the host's /DROP:) and the node "
                    "number";
        Fail(text);
        return false;
    }
    Ok(where + ": " + CallerSummary());
    CheckCallersLine(options);
    return true;
}

// --- languages ---

bool CheckLanguages(const std::string& configured) {
    LanguageTable table;
    const int read = LoadLanguage(configured, table, LanguageTextCount);
    bool runs = true;
    if (read == 0) {
        Fail("language " + configured + ": " + configured + ".cpl and " + configured +
             ".idx are not both in " + CurrentDirectory() + " (the door would end with " +
             Code(53) + "): copy them from the installed share/norvex/languages");
        runs = false;
    } else if (read < LanguageTextCount) {
        Warn("language " + configured + ": only " + std::to_string(read) + " of " +
             std::to_string(LanguageTextCount) + " texts read: compile it again with parlex");
    } else {
        Ok("language " + configured + ": " + std::to_string(read) + " texts");
    }
    std::string here, missing;
    for (char key = 'A'; key <= 'H'; ++key) {
        const std::string name = LanguageForKey(std::string(1, key));
        const bool whole = LoadLanguage(name, table, LanguageTextCount) == LanguageTextCount;
        std::string& list = whole ? here : missing;
        list += (list.empty() ? "" : " ") + name;
    }
    std::string text = "language menu: " + (here.empty() ? std::string("none") : here) + " here";
    if (!missing.empty()) text += "; not here (choosing one keeps the language): " + missing;
    Ok(text);
    return runs;
}

// --- the door's directory ---

// A file the door writes: absent (it can make it when the directory lets
// it), or a plain file it may write.
bool CheckWritable(const std::string& name, bool directoryWritable) {
    const std::string path = ResolvePath(name);
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) {
        if (directoryWritable) return true;
        Fail(name + ": cannot be made, the door's directory is not writable");
        return false;
    }
    if (S_ISLNK(st.st_mode)) {
        Fail(name + ": a symbolic link; the door writes only a plain file of its own directory");
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        Fail(name + ": not a plain file");
        return false;
    }
    if (access(path.c_str(), R_OK | W_OK) != 0) {
        Fail(name + ": " + std::strerror(errno) + " (the door's user must read and write it)");
        return false;
    }
    return true;
}

bool CheckReminderFile() {
    if (!FileExists(ReminderFileName)) {
        Ok("REMIND.DAT: none yet; the first reminder saved makes it");
        return true;
    }
    // Read a record at a time, as the door does: the file may be large.
    ReminderSnapshot snapshot;
    int error = 0;
    if (OpenReminderSnapshotUnlocked(snapshot, error) != ReminderFileStatus::Ok) {
        Fail(std::string("REMIND.DAT: ") + std::strerror(error));
        return false;
    }
    ReminderRecord record;
    size_t count = 0;
    while (NextReminder(snapshot, record, error)) ++count;
    if (error == EBADMSG) {
        Warn("REMIND.DAT: ends inside a record after " + std::to_string(count) +
             " whole reminders; reviews show nothing and nothing is deleted until the last "
             "record has its four lines");
        return true;
    }
    if (error != 0) {
        Fail(std::string("REMIND.DAT: ") + std::strerror(error));
        return false;
    }
    Ok("REMIND.DAT: " + std::to_string(count) + " reminders");
    return true;
}

bool CheckDoorDirectory(const ReminderSettingsRecord& settings) {
    const bool writable = access(".", W_OK | X_OK) == 0;
    bool runs = true;
    if (!writable) {
        Fail("door's directory " + CurrentDirectory() + ": not writable for this user; the door "
             "makes REMIND.TMP, REMIND.LCK, NORVX.LOG and VESTRA.ERR there");
        runs = false;
    }
    std::vector<std::string> names = {ReminderFileName, ReminderTempName, ReminderLockName,
                                      "VESTRA.ERR"};
    if (settings.LogActivity) names.push_back("NORVX.LOG");
    bool filesOk = true;
    for (const std::string& name : names) filesOk = CheckWritable(name, writable) && filesOk;
    if (filesOk && writable)
        Ok("door's directory " + CurrentDirectory() + ": its files can be written");
    runs = filesOk && runs;
    runs = CheckReminderFile() && runs;
    if (settings.ShowGoodUser) {
        std::vector<std::string> lines;
        if (ReadTextLines("GOODUSER.TXT", lines))
            Ok("GOODUSER.TXT: \"" + (lines.empty() ? std::string() : lines[0]) + "\"");
        else {
            Fail("GOODUSER.TXT: " + std::string(std::strerror(errno ? errno : ENOENT)) +
                 " (the title screen would end with " + Code(53) + "), or set the last item to N");
            runs = false;
        }
    }
    return runs;
}

// --- posting ---

bool StartsWithJamSignature(const std::string& path) {
    char head[sizeof JamSignature] = {};
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const ssize_t got = read(fd, head, sizeof head);
    close(fd);
    return got == static_cast<ssize_t>(sizeof head) &&
           std::memcmp(head, JamSignature, sizeof head) == 0;
}

bool BareBaseName(const std::string& base) {
    return base.find_first_of("/\\:") == std::string::npos;
}

void CheckMessageBase(const std::string& base) {
    const char* baseDir = std::getenv(BaseDirVariable);
    const bool bare = BareBaseName(base);
    const std::string dir = bare && baseDir && *baseDir ? std::string(baseDir) : "";
    const std::string stem = bare ? (dir.empty() ? base : dir + "/" + base) : base;
    const std::string header = ResolvePath(stem + ".jhr");
    std::string note;
    if (bare && dir.empty())
        note = " (MSGFORM_BASEDIR is not set here: set it where the poster runs, or the base lies "
               "in the door's directory)";
    if (access(header.c_str(), F_OK) != 0) {
        Warn("message base " + base + ": no JAM base " + header + " yet; msgform makes it at the "
             "first posting" + note);
        return;
    }
    if (!StartsWithJamSignature(header)) {
        Warn("message base " + base + ": " + header + " is not a JAM base; msgform refuses it");
        return;
    }
    Ok("message base " + base + ": the JAM base " + header + note);
}

// One of msgform's check lines, "ok MAIN: ...": false for any other line.
// A base msgform cannot reach stops the posting, not the door.
bool PassOnBaseLine(const std::string& line) {
    const size_t blank = line.find(' ');
    if (blank == std::string::npos) return false;
    const std::string word = line.substr(0, blank);
    const std::string said = line.substr(blank + 1);
    const bool aboutItsFile = said.compare(0, std::strlen("MSGFORM.CFG:"), "MSGFORM.CFG:") == 0;
    const std::string rest = (aboutItsFile ? "" : "message base ") + said;
    if (word == "ok") Ok(rest);
    else if (word == "warn") Warn(rest);
    else if (word == "fail") Warn(rest + " (msgform cannot post there)");
    else return false;
    return true;
}

// msgform checks its own bases, the door's first: false when it gave no
// report (an msgform without --check, or one that did not run).
bool PassOnMsgformCheck(const std::string& msgform, const std::string& base) {
    const ProgramOutput out =
        RunProgramForOutput({msgform, "--check", "/MSG:" + base}, MsgformCheckSeconds);
    const bool reported = out.Run.How == ProgramRun::Ending::Exited &&
                          (out.Run.Status == 0 || out.Run.Status == 1);
    const std::vector<std::string> lines = SplitTextLines(out.Text);
    if (!reported || lines.empty()) {
        Warn("MSGFORM --check: no report (" +
             (out.Run.How == ProgramRun::Ending::Exited
                  ? "exit " + std::to_string(out.Run.Status)
                  : std::string(out.Run.How == ProgramRun::Ending::TimedOut ? "timed out"
                                                                             : "did not run")) +
             (lines.empty() ? std::string() : ": " + lines[0]) +
             "), so the message base is checked here as a JAM base only");
        return false;
    }
    for (const std::string& line : lines)
        if (!PassOnBaseLine(line)) Warn("MSGFORM --check: " + line);
    return true;
}

void CheckPosting(const ReminderSettingsRecord& settings) {
    const std::string msgform = FindProgram("MSGFORM");
    if (msgform.empty())
        Warn("MSGFORM: not on this PATH (as MSGFORM or msgform); the poster, run with this PATH, "
             "posts nothing: link msgform as MSGFORM into a directory on the poster's PATH");
    else
        Ok("MSGFORM: " + msgform);
    if (msgform.empty() || !PassOnMsgformCheck(msgform, settings.MessageBase))
        CheckMessageBase(settings.MessageBase);
}

void CheckAll(const SetupCheckOptions& options) {
    if (!options.Node.empty()) {
        setenv("PCBNODE", options.Node.c_str(), 1);
        setenv("WCNODEID", options.Node.c_str(), 1);
    }
    std::vector<std::string> lines;
    if (!CheckConfiguration(options.ConfigName, lines)) return;
    ReminderSettingsRecord settings;
    const bool items = CheckItems(lines, settings);
    if (!options.Local) CheckDropFile(options, lines);
    if (!items) return;
    CheckLanguages(settings.LanguageName);
    CheckDoorDirectory(settings);
    CheckPosting(settings);
}

}  // namespace

std::vector<SetupFinding> CheckSetup(const SetupCheckOptions& options) {
    std::vector<SetupFinding> findings;
    Out = &findings;
    CheckAll(options);
    Out = nullptr;
    return findings;
}

bool SetupWouldRun(const std::vector<SetupFinding>& findings) {
    for (const SetupFinding& finding : findings)
        if (finding.verdict == SetupVerdict::Fail) return false;
    return !findings.empty();
}
