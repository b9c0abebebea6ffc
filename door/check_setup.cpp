// norvx --check: the door's start-up, step by step and without a caller,
// each step's finding or fault on one line. It reads; it writes nothing, so
// it is safe on a live node.
#include <fcntl.h>
#include <grp.h>
#include <limits.h>
#include <pwd.h>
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
#include "platform/unique_fd.h"

namespace {

// What the drop file's reader kept, for the line check; nothing is written back.
DropFileKept CheckedKept;

// The signature's fourth byte is a zero, so it has to be compared by size with memcmp; a string
// comparison would stop before it.
constexpr char JamSignature[] = {'J', 'A', 'M', '\0'};
constexpr char BaseDirVariable[] = "MSGFORM_BASEDIR";
// msgform's check may ask a host's tool for its areas, which takes a moment.
constexpr double MsgformCheckSeconds = 30;

// Points at CheckSetup's own vector while CheckAll runs and is null at other times. Say uses it
// without a test, so no step that reports may be called from outside CheckSetup.
std::vector<SetupFinding>* Out = nullptr;

void Say(SetupVerdict verdict, const std::string& text) { Out->push_back({verdict, text}); }
void Ok(const std::string& text) { Say(SetupVerdict::Ok, text); }
void Warn(const std::string& text) { Say(SetupVerdict::Warn, text); }
void Fail(const std::string& text) { Say(SetupVerdict::Fail, text); }

// Gives the code and its text together, so that a finding can name the error the door itself would
// end with.
std::string Code(int16_t code) {
    return "error " + std::to_string(code) + " (" + ErrorText(code) + ")";
}

// --- who runs the check ---

// Root reads and writes everything, so a check run as root judges the
// door's directory as the BBS's user would: the directory's owner, or for
// a group-writable directory of root's (root:bbs 2775), a member of its
// group. A directory only root may write is judged for root itself.
struct DoorUser {
    bool byBits = false;  // false: as this process
    // This value matches no owner, so a user judged by group alone never gets a file's owner bits
    // in DoorUserMay.
    uid_t uid = static_cast<uid_t>(-1);
    std::vector<gid_t> groups;
    std::string who;
};
// CheckAll puts this back to its default, judging as this process, before each run; WarnAsRoot
// then replaces it when the check runs as root.
DoorUser Judged;

// Chooses by who owns the directory and whether its group may write. Only the first two cases are
// judged from permission bits; the last one turns byBits off again.
DoorUser DoorUserOf(const struct stat& folder) {
    DoorUser user;
    user.byBits = true;
    if (folder.st_uid != 0) {
        user.uid = folder.st_uid;
        const struct passwd* pw = getpwuid(folder.st_uid);
        user.who = pw ? pw->pw_name : std::to_string(folder.st_uid);
        // Goes in as the room in the list and comes out as the number of groups found, which is
        // why the list is cut to count below.
        int count = NGROUPS_MAX;
        std::vector<gid_t> groups(static_cast<size_t>(count));
        // When the list cannot be had, one group must do: the account's primary group, or the
        // directory's own group when the owner's number has no account.
        if (pw && getgrouplist(pw->pw_name, pw->pw_gid, groups.data(), &count) >= 0)
            user.groups.assign(groups.begin(), groups.begin() + count);
        else
            user.groups = {pw ? pw->pw_gid : folder.st_gid};
        user.who = "its owner " + user.who;
    } else if (folder.st_mode & S_IWGRP) {
        // The user's number stays unset here because no particular member is known; files are
        // judged by this one group's bits or by those for others.
        user.groups = {folder.st_gid};
        const struct group* gr = getgrgid(folder.st_gid);
        user.who = "a member of its group " + (gr ? std::string(gr->gr_name)
                                                  : std::to_string(folder.st_gid));
    } else {
        // With byBits off, DoorUserMay asks access(), which answers for root as the running
        // process.
        user.byBits = false;
        user.who = "root, its owner (a BBS run as another user could write nothing here)";
    }
    return user;
}

// The permission bits that apply to the door's user, as the kernel picks them.
bool DoorUserMay(const std::string& path, mode_t want) {
    // The wanted bits are given in the place for others, where read, write and search are 4, 2 and
    // 1. These are also access()'s own values, so the same number serves both ways.
    if (!Judged.byBits) return access(path.c_str(), int(want)) == 0;
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return false;
    // Just one class of bits applies, owner before group before others, even when a later class
    // would allow more. For mode 0640 and a wish to read and write (6), the owner gets 6 and may;
    // a member of the group gets 4, and 4 & 6 is not 6, so may not.
    mode_t bits = st.st_mode & 07;
    if (st.st_uid == Judged.uid)
        bits = (st.st_mode >> 6) & 07;
    else if (std::find(Judged.groups.begin(), Judged.groups.end(), st.st_gid) != Judged.groups.end())
        bits = (st.st_mode >> 3) & 07;
    return (bits & want) == want;
}

// Must run before the first DoorUserMay, since it decides for whom that function answers. For any
// other user than root it leaves Judged alone.
void WarnAsRoot() {
    struct stat folder;
    if (geteuid() != 0 || stat(".", &folder) != 0) return;
    Judged = DoorUserOf(folder);
    Warn("run as root: the door runs as the BBS's user, so its directory is judged for " +
         Judged.who + "; run the check as the BBS's user (sudo -u USER norvx --check ...) "
         "to be sure");
}

void WarnElsewhere(const std::string& name) {
    const std::string folder = ConfigurationDirectoryElsewhere(name);
    if (folder.empty()) return;
    Warn("configuration " + name + " lies in " + folder + ", not in this directory " +
         CurrentDirectory() + ": the door keeps its files and finds its languages where it "
         "starts; start it (and the check) in " + folder);
}

// --- configuration ---

// The door looks for LOCAL and /FD anywhere on its command line.
void WarnWordsInPath(const std::string& name) {
    // The name is read as if it were the whole command line, so an option found here can only come
    // from the name itself and not from a real LOCAL or /FD.
    const CommandLineOptions read = ReadCommandLine(name);
    if (read.Local)
        Warn("configuration " + name + ": its name holds LOCAL, so the door would start a local "
             "session; give it by a relative name");
    if (read.Fossil)
        Warn("configuration " + name + ": its name holds /FD, so the door would take the caller "
             "on standard input and output; give it by a relative name");
}

// Fills lines for the later steps. False means there is nothing to go on with, and CheckAll ends
// there.
bool CheckConfiguration(const std::string& name, std::vector<std::string>& lines) {
    if (name.empty()) {
        Fail("no configuration file named: norvx --check NORVX.CFG");
        return false;
    }
    WarnWordsInPath(name);
    std::string bytes;
    if (const FileResult read = ReadWholeFile(name, bytes); !read) {
        Fail("configuration " + name + ": " + FileErrorText(read) +
             " (looked for in " + CurrentDirectory() + "; the door would end with " + Code(ErrorCode::FileNotFound) +
             "): start the door in its own directory with the file's name");
        return false;
    }
    lines = SplitTextLines(bytes);
    // The number needed depends on the lines themselves. Later code takes lines by their place,
    // such as 0 for the drop file and 4 and 5 for GTUSER.BBS, without asking how many there are,
    // so a short file must be turned away here.
    const size_t needed = FrameworkLineCount(lines);
    if (lines.size() < needed) {
        Fail("configuration " + name + ": " + std::to_string(lines.size()) +
             " lines, the framework needs " + std::to_string(needed) +
             " before the door's items (the door would end with " + Code(ErrorCode::InputPastEnd) + ")");
        return false;
    }
    Ok("configuration " + ResolvePath(name) + ": BBS \"" + lines[1] + "\", sysop " + lines[2] +
       " " + lines[3]);
    WarnElsewhere(name);
    return true;
}

bool CheckItems(const std::vector<std::string>& lines, ReminderSettingsRecord& settings) {
    // CheckConfiguration has made sure that the file holds at least this many lines; without that
    // the start of the items would lie past the end.
    const auto skip = static_cast<long>(FrameworkLineCount(lines));
    const std::vector<std::string> items(lines.begin() + skip, lines.end());
    // The settings are filled by the parser, and CheckAll uses them only when this function
    // returns true.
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

bool WarnUnsetTokens(const std::string& line) {
    // The tokens are looked for in capitals, so %pcbdir% in the configuration is found as well.
    const std::string upper = UpperCase(line);
    bool unset = false;
    for (const char* variable : {"PCBDRIVE", "PCBDIR", "PCBNODE", "WCNODEID"}) {
        const std::string token = std::string("%") + variable + "%";
        // A variable set to nothing still counts as set; only one absent from the environment
        // gives a warning.
        if (upper.find(token) == std::string::npos || std::getenv(variable)) continue;
        Warn("drop file line " + token + ": " + variable +
             " is not set here, so the token is removed; the host must set it, or pass /NODE:n");
        unset = true;
    }
    // CheckDropFile needs to know this: with a token removed, a missing drop file may mean a wrong
    // path and not a host that has yet to write it.
    return unset;
}

// share/norvex/samples beside the bin/ this norvx runs from.
std::string SamplesDirectory() {
    // readlink adds no closing zero, so the path is built from the length it returns.
    char self[PATH_MAX];
    const ssize_t got = readlink("/proc/self/exe", self, sizeof self - 1);
    if (got > 0) {
        std::string path(self, size_t(got));
        // Cuts off the program's name and then its directory: /opt/norvex/bin/norvx becomes
        // /opt/norvex, and the samples are looked for in /opt/norvex/share/norvex/samples.
        for (int up = 0; up < 2 && path.rfind('/') != std::string::npos; ++up)
            path.erase(path.rfind('/'));
        path += "/share/norvex/samples";
        if (access(path.c_str(), F_OK) == 0) return path;
    }
    return "/usr/share/norvex/samples";
}

// The shipped sample of a kind; the PCBoard pair lies beside its
// PCBOARD.DAT and user file.
std::string SampleName(const std::string& kind) {
    // The reader's name for this kind holds an x for the digit, which is no real file name, so the
    // sample with a digit is named.
    if (kind == "DORINFOx.DEF") return "DORINFO1.DEF";
    if (kind == "PCBOARD.SYS" || kind == "USERS.SYS") return "pcboard/" + kind;
    return kind;
}

// Many hosts write the drop file as a caller starts the door and delete it
// afterwards: its absence is no fault the sysop could mend.
void AwaitDropFile(const std::string& where, const std::string& name,
                   const SetupCheckOptions& options) {
    // This verdict is not a Fail: SetupWouldRun still answers true, and RunCheck words its last
    // line by SetupAwaitsDropFile.
    Say(SetupVerdict::Awaits,
        where + ": not there now. A host that writes it for each session (ENiGMA½ deletes it "
        "as the door ends) makes it when a caller starts the door; to check the rest with a "
        "sample caller: norvx --check " + options.ConfigName + " /DROP:" + SamplesDirectory() +
        "/" + name);
}

// Reads what the drop file's reader left in SessionInfo, so it has a meaning only after a reader
// has succeeded. A local log-on has no port to name.
std::string CallerSummary() {
    const SessionInfoRecord& s = SessionInfo;
    std::string text = "caller " + s.FullName + ", level " + std::to_string(s.SecurityLevel) +
                       ", " + std::to_string(s.MinutesAtEntry) + " minutes, node " +
                       std::to_string(s.Node);
    if (s.ConnectSpeed == "LOCAL") return text + ", a local log-on";
    return text + ", port COM" + std::to_string(s.ComPort) + ", " + s.ConnectSpeed;
}

// The order decides which line is judged: a local log-on needs none, /FD goes before whatever the
// drop file says, then comes DOOR32.SYS's handle, and last the serial port.
void CheckCallersLine(const SetupCheckOptions& options) {
    const SessionInfoRecord& s = SessionInfo;
    if (s.ConnectSpeed == "LOCAL") return;
    if (options.CallerOnStdio) {
        Ok("caller's line: standard input and output (/FD)");
        return;
    }
    if (s.DropFileKind == Door32SysKind) {
        const Door32Line& line = CheckedKept.door32;
        // Only a negative handle is refused here; 0 and above are reported as given, for whether
        // the door inherits the handle cannot be seen from this process.
        if (line.handle < 0)
            Fail("caller's line: DOOR32.SYS gives the handle " + std::to_string(line.handle) +
                 ", which no door can inherit (the door would end with " + Code(ErrorCode::DeviceUnavailable) +
                 "): add /FD, the host then hands the caller over on standard input and output");
        else
            Ok("caller's line: the handle " + std::to_string(line.handle) +
               " of DOOR32.SYS, which the host must let the door inherit");
        return;
    }
    const std::string device = SerialDevicePath(s.ComPort);
    // The device is tried as the user running the check, not as the judged user of the door's
    // directory. A device that cannot be opened is only a warning.
    if (access(device.c_str(), R_OK | W_OK) == 0)
        Ok("caller's line: COM" + std::to_string(s.ComPort) + " is " + device);
    else
        Warn("caller's line: COM" + std::to_string(s.ComPort) + " is " + device + ": " +
             std::strerror(errno) + " (set NORVX_COM" + std::to_string(s.ComPort) +
             ", or add /FD when the host gives the caller on standard input and output)");
}

// For GTUSER.BBS the port and the node come from the configuration's fifth and sixth lines. A
// value of 0 or less becomes 1: "0" gives port 1, "3" gives port 3.
void ReadGtUserLines(const std::vector<std::string>& lines) {
    SessionInfo.ComPort = std::max<int16_t>(1, ValueOf16(lines[4]));
    SessionInfo.Node = std::max<int16_t>(1, ValueOf16(lines[5]));
}

bool CheckDropFile(const SetupCheckOptions& options, const std::vector<std::string>& lines) {
    const bool unsetTokens = options.DropFile.empty() && WarnUnsetTokens(lines[0]);
    // The session record is shared by the whole program, so it is emptied first; otherwise values
    // of an earlier reading could show up in this one. The path must be set after this.
    SessionInfo = SessionInfoRecord{};
    const std::string& named = options.DropFile.empty() ? lines[0] : options.DropFile;
    SessionInfo.DropFilePath = DropFilePathFromLine(named);
    const std::string& path = SessionInfo.DropFilePath;
    const DropFileChoice choice = ChooseDropFileReader(path);
    // The second test guards the call of the reader further down, which needs a function to call.
    if (choice.what == DropFileChoiceKind::Unknown || !choice.reader) {
        Fail("drop file " + path + ": the name picks no reader; it must end in DOOR.SYS, "
             "DOOR32.SYS, PCBOARD.SYS, USERS.SYS, CALLINFO.BBS, DORINFOx.DEF, SFDOORS.DAT, "
             "USERINFO.DAT, GTUSER.BBS or TRIBBS.SYS");
        return false;
    }
    // The port and node must be in SessionInfo before the reader runs, as the configuration is not
    // handed to it.
    if (choice.what == DropFileChoiceKind::GtUser) ReadGtUserLines(lines);
    DropFileState state;
    const DropFileResult result = choice.reader(state, CheckedKept);
    const std::string where = "drop file " + ResolvePath(path) + " (" + choice.name + ")";
    // The reader's faults are sorted from the most particular: its own message first, then a file
    // that is merely not there yet, then any other error by its code.
    if (result.end == DropFileEnd::Message) {
        Fail(where + ": " + result.message);
        return false;
    }
    // With an unset token the missing file is treated as a fault instead, because the path itself
    // is in doubt and waiting for the host might not help.
    if (!result.Ok() && result.file.error == ENOENT && !unsetTokens) {
        AwaitDropFile(where, SampleName(choice.name), options);
        return false;
    }
    if (!result.Ok()) {
        // A code of 0 means that the reader named none, so one is made from the system's error
        // number.
        const int16_t code = result.code != 0 ? result.code : ErrorCodeFromErrno(result.file.error);
        std::string text = where + ": " + Code(code);
        if (result.location != 0) text += " at location " + std::to_string(result.location);
        if (!result.file) text += ", " + FileErrorText(result.file);
        if (result.file.error == ENOENT)
            text += ": check line 1 of the configuration (or the host's /DROP:) and the node "
                    "number";
        Fail(text);
        return false;
    }
    // SessionInfo holds the caller from here on, so the summary and the line check must come after
    // every failing exit.
    Ok(where + ": " + CallerSummary());
    CheckCallersLine(options);
    return true;
}

// --- languages ---

bool CheckLanguages(const std::string& configured, const std::string& configName) {
    LanguageTable table;
    // The count decides the verdict: 0 is a fault, fewer than LanguageTextCount a warning, and the
    // full number is good. Only the fault makes the function return false.
    const int read = LoadLanguage(configured, table, LanguageTextCount);
    bool runs = true;
    // When the configuration lies elsewhere, the likely cause is the starting directory, so that
    // advice is given in place of copying the language's files.
    if (read == 0 && !ConfigurationDirectoryElsewhere(configName).empty()) {
        Fail("language " + configured + ": not in " + CurrentDirectory() +
             ", which is not the configuration's directory (the door would end with " +
             Code(ErrorCode::FileNotFound) + "): start the door in " + ConfigurationDirectoryElsewhere(configName));
        runs = false;
    } else if (read == 0) {
        Fail("language " + configured + ": " + configured + ".cpl and " + configured +
             ".idx are not both in " + CurrentDirectory() + " (the door would end with " +
             Code(ErrorCode::FileNotFound) + "): copy them from the installed share/norvex/languages");
        runs = false;
    } else if (read < LanguageTextCount) {
        Warn("language " + configured + ": only " + std::to_string(read) + " of " +
             std::to_string(LanguageTextCount) + " texts read: compile it again with parlex");
    } else {
        Ok("language " + configured + ": " + std::to_string(read) + " texts");
    }
    std::string here, missing;
    // Goes through the menu's keys by way of LanguageForKey, so the names are those a caller can
    // choose. The table is filled again and again, but only the counts are used.
    for (char key = 'A'; key <= 'H'; ++key) {
        const std::string name = LanguageForKey(std::string(1, key));
        // A language read in part is listed with the missing ones.
        const bool whole = LoadLanguage(name, table, LanguageTextCount) == LanguageTextCount;
        std::string& list = whole ? here : missing;
        list += (list.empty() ? "" : " ") + name;
    }
    std::string text = "language menu: " + (here.empty() ? std::string("none") : here) + " here";
    if (!missing.empty()) text += "; not here (choosing one keeps the language): " + missing;
    // Missing menu languages do not change the verdict, since the door starts with the configured
    // one.
    Ok(text);
    return runs;
}

// --- the door's directory ---

// A file the door writes: absent (it can make it when the directory lets
// it), or a plain file it may write.
bool CheckWritable(const std::string& name, bool directoryWritable) {
    // Said once, by the directory's own line.

    const std::string path = ResolvePath(name);
    struct stat st;
    // lstat looks at the name itself and does not follow a link, which the next test depends on. A
    // name that cannot be looked up is taken as absent, and the directory's answer then stands for
    // the file.
    if (lstat(path.c_str(), &st) != 0) {
        return directoryWritable;
    }
    if (S_ISLNK(st.st_mode)) {
        Fail(name + ": a symbolic link; the door writes only a plain file of its own directory");
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        Fail(name + ": not a plain file");
        return false;
    }
    // Comes after the tests for links and plain files because DoorUserMay follows links and would
    // judge the link's target. The error number is used only when access() was asked, for only
    // then does it belong to this answer.
    if (!DoorUserMay(path, S_IROTH | S_IWOTH)) {
        Fail(name + ": " + (Judged.byBits ? "not readable and writable for " + Judged.who +
                                                 " of the door's directory"
                                           : std::string(std::strerror(errno))) +
             " (the door's user must read and write it)");
        return false;
    }
    return true;
}

// The argument matters only while the file is absent; an existing one is judged by whether it can
// be read to its end.
bool CheckReminderFile(bool canMake) {
    if (!FileExists(ReminderFileName)) {
        // Nothing is said when the file cannot be made, since CheckDoorDirectory has reported the
        // directory already.
        if (canMake) Ok("REMIND.DAT: none yet; the first reminder saved makes it");
        return canMake;
    }
    // Read a record at a time, as the door does: the file may be large.
    ReminderSnapshot snapshot;
    if (const ReminderFileResult opened = OpenReminderSnapshotUnlocked(snapshot);
        opened.Status != ReminderFileStatus::Ok) {
        Fail("REMIND.DAT: " + FileErrorText(opened.File));
        return false;
    }
    ReminderRecord record;
    // Counts whole reminders only. The loop stops at the end of the file and at an error alike, so
    // the snapshot's result has to be looked at afterwards.
    size_t count = 0;
    while (NextReminder(snapshot, record)) ++count;
    // This error number marks a last record cut short. It is sorted out before the general test
    // below, which would make it a Fail, whereas the door still runs with such a file.
    if (snapshot.Result.error == EBADMSG) {
        Warn("REMIND.DAT: ends inside a record after " + std::to_string(count) +
             " whole reminders; reviews show nothing and nothing is deleted until the last "
             "record has its four lines");
        return true;
    }
    if (!snapshot.Result) {
        Fail("REMIND.DAT: " + FileErrorText(snapshot.Result));
        return false;
    }
    Ok("REMIND.DAT: " + std::to_string(count) + " reminders");
    return true;
}

bool CheckDoorDirectory(const ReminderSettingsRecord& settings) {
    // Making a file needs both write and search permission on the directory: 2 and 1, together 3.
    // A group member of a 2775 directory has 7, and 7 & 3 is 3, so may.
    const bool writable = DoorUserMay(".", S_IWOTH | S_IXOTH);
    bool runs = true;
    if (!writable) {
        Fail("door's directory " + CurrentDirectory() + ": not writable for " +
             (Judged.byBits ? Judged.who : std::string("this user")) +
             "; the door makes REMIND.DAT, REMIND.TMP, REMIND.LCK, NORVX.LOG and VESTRA.ERR "
             "there");
        runs = false;
    }
    std::vector<std::string> names = {ReminderFileName, ReminderTempName, ReminderLockName,
                                      "VESTRA.ERR"};
    // The log is judged only when it is switched on, so an unwritable NORVX.LOG does no harm to a
    // door that keeps none.
    if (settings.LogActivity) names.push_back("NORVX.LOG");
    bool filesOk = true;
    // The call stands before && so that each file is checked and reported even after one has
    // failed; the other way round the first fault would hide the rest. The same holds for the
    // reminder file below.
    for (const std::string& name : names) filesOk = CheckWritable(name, writable) && filesOk;
    // Absent files give no finding in an unwritable directory, so the good line also asks for the
    // directory.
    if (filesOk && writable)
        Ok("door's directory " + CurrentDirectory() + ": its files can be written");
    runs = filesOk && runs;
    runs = CheckReminderFile(writable) && runs;
    if (settings.ShowGoodUser) {
        std::vector<std::string> lines;
        // An empty file is no fault: it shows as an empty pair of quotes.
        if (const FileResult read = ReadTextLines("GOODUSER.TXT", lines); read)
            Ok("GOODUSER.TXT: \"" + (lines.empty() ? std::string() : lines[0]) + "\"");
        else {
            Fail("GOODUSER.TXT: " + FileErrorText(read) +
                 " (the title screen would end with " + Code(ErrorCode::FileNotFound) + "), or set the last item to N");
            runs = false;
        }
    }
    return runs;
}

// --- posting ---

bool StartsWithJamSignature(const std::string& path) {
    // Starts as zeros and is compared only when all four bytes have arrived. A file that is
    // shorter or cannot be opened counts as no JAM base.
    char head[sizeof JamSignature] = {};
    const UniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.Valid()) return false;
    const ssize_t got = read(fd.Get(), head, sizeof head);
    return got == static_cast<ssize_t>(sizeof head) &&
           std::memcmp(head, JamSignature, sizeof head) == 0;
}

// A slash, backslash or colon makes the name a path: MAIN is bare, while C:MAIN and mail/MAIN are
// not, and those are left out of MSGFORM_BASEDIR.
bool BareBaseName(const std::string& base) {
    return base.find_first_of("/\\:") == std::string::npos;
}

// Used when msgform gave no report of its own. It finds at most warnings, since a faulty base
// stops the posting and not the door.
void CheckMessageBase(const std::string& base) {
    const char* baseDir = std::getenv(BaseDirVariable);
    const bool bare = BareBaseName(base);
    const std::string dir = bare && baseDir && *baseDir ? std::string(baseDir) : "";
    // With MSGFORM_BASEDIR=/bbs/msgs the base MAIN is looked for as /bbs/msgs/MAIN.jhr; with the
    // variable unset or empty, as MAIN.jhr in the current directory.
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
    // Splits at the first blank only: "ok MAIN: found" gives the verdict "ok" and the text "MAIN:
    // found", which is reported as "message base MAIN: found".
    const size_t blank = line.find(' ');
    if (blank == std::string::npos) return false;
    const std::string word = line.substr(0, blank);
    const std::string said = line.substr(blank + 1);
    // A line about MSGFORM.CFG names its subject itself, so it does not get the words "message
    // base" in front.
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
    // Exit codes 0 and 1 both count as a finished check, so a report of faults is passed on too.
    // Another code, a time-out or a program that did not run gives no report.
    const bool reported = out.Run.How == ProgramRun::Ending::Exited &&
                          (out.Run.Status == 0 || out.Run.Status == 1);
    const std::vector<std::string> lines = SplitTextLines(out.Text);
    // A good exit code without a single line is no report either, as it would leave the message
    // base unmentioned.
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
    // A line that does not begin with a known verdict is passed on whole as a warning, so nothing
    // msgform says is lost.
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
    // CheckMessageBase is the fallback for both cases, no program and no report. The empty test
    // comes first so that msgform is run only when it has been found.
    if (msgform.empty() || !PassOnMsgformCheck(msgform, settings.MessageBase))
        CheckMessageBase(settings.MessageBase);
}

// The steps' answers are mostly dropped here, because the verdict is worked out later from the
// findings. Only a fault in the configuration or its items cuts the run short.
void CheckAll(const SetupCheckOptions& options) {
    Judged = DoorUser{};
    WarnAsRoot();
    if (!options.Node.empty()) {
        setenv("PCBNODE", options.Node.c_str(), 1);
        setenv("WCNODEID", options.Node.c_str(), 1);
    }
    std::vector<std::string> lines;
    if (!CheckConfiguration(options.ConfigName, lines)) return;
    ReminderSettingsRecord settings;
    // The answer is kept and not acted on at once: the drop file needs only the configuration's
    // lines, so its faults can be reported in the same run as those of the items.
    const bool items = CheckItems(lines, settings);
    if (!options.Local) CheckDropFile(options, lines);
    if (!items) return;
    CheckLanguages(settings.LanguageName, options.ConfigName);
    CheckDoorDirectory(settings);
    CheckPosting(settings);
}

}  // namespace

// The steps add to a list that lives only in this call, so Out is cleared before the list is
// handed back. Two checks cannot run at the same time, as they would share Out, Judged and
// SessionInfo.
std::vector<SetupFinding> CheckSetup(const SetupCheckOptions& options) {
    std::vector<SetupFinding> findings;
    Out = &findings;
    CheckAll(options);
    Out = nullptr;
    return findings;
}

// Says nothing about faults found elsewhere, so RunCheck asks SetupWouldRun first.
bool SetupAwaitsDropFile(const std::vector<SetupFinding>& findings) {
    for (const SetupFinding& finding : findings)
        if (finding.verdict == SetupVerdict::Awaits) return true;
    return false;
}

// One Fail is enough to say no, while Warn and Awaits let the door run. An empty list also gives
// no, since a check that found nothing has shown nothing.
bool SetupWouldRun(const std::vector<SetupFinding>& findings) {
    for (const SetupFinding& finding : findings)
        if (finding.verdict == SetupVerdict::Fail) return false;
    return !findings.empty();
}
