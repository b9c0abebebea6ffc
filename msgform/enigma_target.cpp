/*
 * Posts a reminder to ENiGMA½ along one of two paths. A private one goes into a temporary JSON
 * file that oputil.js reads, and success is judged from what the tool prints. A public one first
 * asks oputil.js whether the area exists and then goes straight into the database, with an id that
 * can make a repeated posting recognizable. Both paths turn code page 437 text into UTF-8, and
 * both end in a PostResult that keeps refusals for good apart from failures that may pass.
 */
#include "msgform/enigma_target.h"

#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "msgform/enigma_database.h"
#include "msgform/reminder_message.h"
#include "msgform/sha1.h"
#include "msgform/tool_run.h"
#include "platform/cp437.h"
#include "platform/text.h"
#include "platform/unique_fd.h"

namespace {

// oputil.js output and the letter: tabs and line ends too.
constexpr std::string_view LineBlanks = " \t\r\n";

// ENiGMA½'s namespace for message UUIDs.
constexpr uint8_t kMessageNamespace[16] = {0x15, 0x45, 0x06, 0xdf, 0x1d, 0xf8, 0x46, 0xb9,
                                           0x98, 0xf8, 0xeb, 0xb5, 0x81, 0x5b, 0xaa, 0xf8};

std::string JsonString(const std::string& utf8) {
    std::string out = "\"";
    for (unsigned char c : utf8) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += char(c);
        }
    }
    return out + '"';
}

// "oputil.js" gives ".", "/oputil.js" gives "/", and "/opt/enigma-bbs/oputil.js" gives
// "/opt/enigma-bbs".
std::string DirectoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}


// A relative path, from the door's directory, would miss once the tool
// runs in its own.
std::string Absolute(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) return path;
    return std::string(cwd) + "/" + path;
}

ToolOptions Oputil(const EnigmaSettings& settings, std::vector<std::string> args) {
    ToolOptions tool;
    tool.program = settings.node;
    // The script comes first, since node takes its first plain argument as the program and passes
    // the rest on to it.
    tool.args = {Absolute(settings.oputil)};
    tool.args.insert(tool.args.end(), args.begin(), args.end());
    tool.workDir = DirectoryOf(settings.oputil);  // it finds config/ from there
    return tool;
}

// Also used for runs that exited 0, so the text can read "(exit 0)" followed by the tool's
// complaint. Standard error is preferred, and standard output serves when that is empty.
std::string ToolFailure(const ToolResult& run, const EnigmaSettings& settings) {
    if (!run.started)
        return "cannot start " + settings.node + " " + settings.oputil + ": " + run.startError;
    if (run.timedOut)
        return "oputil.js did not end within " + std::to_string(kToolSeconds) + " seconds";
    std::string said = FirstLine(run.err);
    if (said.empty()) said = FirstLine(run.out);
    return "oputil.js did not post (exit " + std::to_string(run.status) + ")" +
           (said.empty() ? "" : ": " + said);
}

// oputil.js exits 0 also when it refused; only its report means posted.
bool Posted(const ToolResult& run) {
    // The report has to begin a line, at the start of the output or after a line end, so the same
    // words in the middle of a line do not count. The name in it is the sender that EnigmaPostJson
    // writes.
    const std::string report = "Message from " + std::string(kReminderSender) + " to ";
    return run.started && run.status == 0 &&
           (run.out.compare(0, report.size(), report) == 0 ||
            run.out.find("\n" + report) != std::string::npos);
}

bool Says(const std::string& line, const std::string& head, const std::string& tail) {
    // The length test comes first: it keeps head and tail from overlapping and the start of the
    // tail from going below zero.
    return line.size() >= head.size() + tail.size() && line.compare(0, head.size(), head) == 0 &&
           line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
}

// The tool's words for an addressee it has no user for, and an area it
// does not have: waiting changes neither.
bool NoSuchUser(const ToolResult& run) { return Says(FirstLine(run.err), "User \"", "\" does not exist."); }
bool NoSuchArea(const ToolResult& run) { return Says(FirstLine(run.err), "Area \"", "\" does not exist"); }

PostResult Judge(const ToolResult& run, const EnigmaSettings& settings) {
    if (Posted(run)) return PostedResult();
    // A run that timed out stays NotPosted whatever it printed, so it can be tried again.
    const bool forGood = run.started && !run.timedOut && (NoSuchUser(run) || NoSuchArea(run));
    return FailedResult(ToolFailure(run, settings),
                        forGood ? PostOutcome::RefusedForGood : PostOutcome::NotPosted);
}

// ENiGMA½ bans "sysop" as a user name; a reminder for the sysop goes to its
// first user, the root account.
bool ForTheSysop(const std::string& receiver) {
    return strcasecmp(Trimmed(receiver, LineBlanks).c_str(), "SYSOP") == 0;
}

constexpr char kRootUserId[] = "1";

// User 1's name from "oputil.js user info 1" ("Username     : sam (root/SysOp)").
std::string RootUserName(const EnigmaSettings& settings, std::string& error) {
    // A run that failed skips the loop and ends in ToolFailure. An empty name returned means
    // failure, with `error` set.
    ToolResult run = RunTool(Oputil(settings, {"user", "info", kRootUserId}));
    const std::string key = "Username", root = " (root/SysOp)";
    size_t start = 0;
    while (run.started && run.status == 0 && start < run.out.size()) {
        size_t end = run.out.find('\n', start);
        if (end == std::string::npos) end = run.out.size();
        std::string line = Trimmed(run.out.substr(start, end - start), LineBlanks);
        start = end + 1;
        const size_t colon = line.find(':');
        // Only blanks may stand between the key and the colon, so "Username hint: x" is passed
        // over. The key holds no colon, so once it matches, the colon lies behind it and the
        // subtraction cannot wrap.
        if (line.compare(0, key.size(), key) != 0 || colon == std::string::npos ||
            !Trimmed(line.substr(key.size(), colon - key.size()), LineBlanks).empty())
            continue;
        std::string name = Trimmed(line.substr(colon + 1), LineBlanks);
        // "sam (root/SysOp)" becomes "sam", the name the message can be addressed to.
        if (Says(name, "", root)) name.erase(name.size() - root.size());
        if (!name.empty()) return name;
    }
    error = run.started && !run.timedOut && run.status == 0
                ? "ENiGMA has no user \"SYSOP\" and oputil.js names no user 1"
                : ToolFailure(run, settings);
    return "";
}

// Writes the message for the tool into a file of our own and runs it.
ToolResult RunPost(const EnigmaSettings& settings, const std::string& to, const std::string& body,
                   std::string& error) {
    ToolResult run;
    const char* tmp = std::getenv("TMPDIR");
    // Absolute: the tool runs in its own directory.
    std::string path = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/msgform-XXXXXX.json";
    // The 5 is the length of ".json". mkstemps fills in the X's inside `path`, so from here on it
    // names the real file.
    UniqueFd fd(mkstemps(path.data(), 5));  // 0600: the message is private
    if (!fd.Valid()) {
        error = "cannot create the message file " + path + ": " + std::strerror(errno);
        return run;
    }
    // A non-empty `error` from here means the tool was not run; an empty one says only that it was
    // called, and the caller still has to judge the result.
    const std::string json = EnigmaPostJson(to, settings.privateArea, body);
    FileResult written = write(fd.Get(), json.data(), json.size()) == ssize_t(json.size())
                             ? FileDone()
                             : LastFileError(ENOSPC);
    // Closed before the tool starts, so an error that shows only at close stops the post. An
    // earlier write error is kept, as close replaces only a success.
    const FileResult closed = fd.Close();
    if (written) written = closed;
    if (written) run = RunTool(Oputil(settings, {"mb", "post", path}));
    else error = "cannot write the message file " + path + ": " + std::strerror(written.error);
    // Removed whether or not writing succeeded, and only after RunTool has returned, since the
    // tool reads the file by its name.
    unlink(path.c_str());
    return run;
}

PostResult PostPrivate(const EnigmaSettings& settings, const ReminderPost& post) {
    const std::string body = EnigmaBody(post.lines);
    std::string error;
    ToolResult run = RunPost(settings, Utf8FromCp437(post.receiver), body, error);
    if (!error.empty()) return FailedResult(error);
    // The receiver is tried as given first; the root account is looked up only when the tool knows
    // no such user and the name is SYSOP in any case. The first run posted nothing then, so the
    // second cannot double the message.
    if (!Posted(run) && NoSuchUser(run) && ForTheSysop(post.receiver)) {
        const std::string root = RootUserName(settings, error);
        if (root.empty()) return FailedResult(error);
        run = RunPost(settings, root, body, error);
        if (!error.empty()) return FailedResult(error);
    }
    return Judge(run, settings);
}

}  // namespace

// Without a setting, /opt/enigma-bbs/oputil.js leads to /opt/enigma-bbs/db/message.sqlite3.
std::string EnigmaDatabasePath(const EnigmaSettings& settings) {
    if (!settings.database.empty()) return settings.database;
    return DirectoryOf(settings.oputil) + "/db/message.sqlite3";
}

bool EnigmaAreaConfigured(const EnigmaSettings& settings, const std::string& areaTag,
                          std::string& error, bool* toolFailed) {
    ToolResult run = RunTool(Oputil(settings, {"mb", "list-confs", "--areas"}));
    // Lets the caller tell a tool that gave no answer from a list that lacks the area; both return
    // false.
    if (toolFailed) *toolFailed = !run.started || run.timedOut || run.status != 0;
    if (!run.started || run.timedOut || run.status != 0) {
        error = ToolFailure(run, settings);
        return false;
    }
    size_t start = 0;
    while (start < run.out.size()) {
        size_t end = run.out.find('\n', start);
        if (end == std::string::npos) end = run.out.size();
        std::string line = Trimmed(run.out.substr(start, end - start), LineBlanks);
        // The 3 is the length of " - ". Comparing through the separator keeps "local" from
        // matching "local_general - ...", and case counts.
        if (line.compare(0, areaTag.size() + 3, areaTag + " - ") == 0) return true;
        start = end + 1;
    }
    error = "ENiGMA has no message area \"" + areaTag + "\"";
    return false;
}

namespace {

PostResult PostPublic(const EnigmaSettings& settings, const MessageTarget& target,
                      const ReminderPost& post) {
    std::string error;
    bool toolFailed = false;
    // Asked before the insert, because InsertEnigmaMessage does not compare the tag with the
    // configured areas. A missing area is refused for good, while a tool failure leaves the post
    // open to another try.
    if (!EnigmaAreaConfigured(settings, target.where, error, &toolFailed))
        return FailedResult(error, toolFailed ? PostOutcome::NotPosted : PostOutcome::RefusedForGood);
    EnigmaMessage message;
    message.areaTag = target.where;
    message.to = Utf8FromCp437(post.receiver);
    message.from = kReminderSender;
    message.subject = kReminderSubject;
    message.body = EnigmaBody(post.lines);
    // The lines are joined without line ends here, unlike in `body`: "Hi" and "Bob" give "HiBob"
    // for the id but "Hi\r\nBob\r\n" as the text.
    for (const std::string& line : post.lines) message.cp437Body += line;
    message.when = post.now;
    // With a posting id, a second run finds the first run's row and reports PostedBefore; without
    // one, the id comes from time and text.
    if (!post.postingId.empty()) message.uuid = EnigmaPostingUuid(target.where, post.postingId);
    switch (InsertEnigmaMessage(EnigmaDatabasePath(settings), message, error)) {
        case EnigmaInsert::Added: return PostedResult();
        case EnigmaInsert::AlreadyThere: return PostedResult(PostOutcome::PostedBefore);
        case EnigmaInsert::Failed: break;
    }
    return FailedResult(error);
}

}  // namespace

std::string Utf8FromCp437(const std::string& cp437) {
    std::string utf8;
    // Below 128 code page 437 is ASCII text; a tab stays a tab.
    for (char c : cp437)
        utf8 += static_cast<uint8_t>(c) < 0x80 ? std::string(1, c)
                                               : Cp437ToUtf8(static_cast<uint8_t>(c));
    return utf8;
}

std::string EnigmaBody(const std::vector<std::string>& lines) {
    std::string body;
    // The last line gets its CR LF too; no lines give an empty body.
    for (const std::string& line : lines) body += Utf8FromCp437(line) + "\r\n";
    return body;
}

std::string EnigmaPostJson(const std::string& to, const std::string& areaTag,
                           const std::string& body) {
    return "{\"to\":" + JsonString(to) + ",\"from\":" + JsonString(kReminderSender) +
           ",\"subject\":" + JsonString(kReminderSubject) + ",\"areaTag\":" + JsonString(areaTag) +
           ",\"body\":" + JsonString(body) + "}\n";
}

std::string EnigmaTimestamp(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[64];
    // tm_gmtoff is in seconds, so -12600 gives -210 minutes. The sign is taken before labs, and
    // 210 then splits into 3 and 30, written as "-03:30".
    long offset = local.tm_gmtoff / 60 % (24 * 60);
    char sign = offset < 0 ? '-' : '+';
    offset = std::labs(offset);
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.000%c%02ld:%02ld",
                  local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min, local.tm_sec, sign, offset / 60, offset % 60);
    return text;
}

namespace {

// A name-based (version 5) UUID in ENiGMA½'s namespace.
std::string NamedUuid(const std::string& name) {
    // The 16 namespace bytes go in raw, ahead of the name, and only the first 16 of the 20 digest
    // bytes are used.
    std::string named(reinterpret_cast<const char*>(kMessageNamespace), sizeof kMessageNamespace);
    std::array<uint8_t, 20> digest = Sha1(named + name);
    // The high half of byte 6 becomes the version and the top two bits of byte 8 the variant: 0xab
    // turns into 0x5b, and 0xff into 0xbf.
    digest[6] = uint8_t((digest[6] & 0x0f) | 0x50);
    digest[8] = uint8_t((digest[8] & 0x3f) | 0x80);
    std::string uuid;
    for (int i = 0; i < 16; ++i) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", digest[i]);
        uuid += hex;
        // Hyphens after these bytes give the usual groups of 8, 4, 4, 4 and 12 digits.
        if (i == 3 || i == 5 || i == 7 || i == 9) uuid += '-';
    }
    return uuid;
}

}  // namespace

// Neither time nor text goes in, so a repeat gets the same id even later or with other wording.
// The area's case does not matter, but another area gives another id.
std::string EnigmaPostingUuid(const std::string& areaTag, const std::string& postingId) {
    return NamedUuid("norvex-posting:" + UpperCase(areaTag) + ":" + postingId);
}

std::string EnigmaMessageUuid(const std::string& areaTag, std::time_t when,
                              const std::string& subject, const std::string& cp437Body) {
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    // 5 March 2024, 09:07:02 gives "05 Mar 24  09:07:02", with two blanks before the time. The
    // blanks, the order and the local time all go into the hash, so changing any of them changes
    // the id.
    std::snprintf(stamp, sizeof stamp, "%02d %s %02d  %02d:%02d:%02d", local.tm_mday,
                  kMonths[local.tm_mon], local.tm_year % 100, local.tm_hour, local.tm_min,
                  local.tm_sec);
    // The area and subject are upper-cased, but the body keeps its case and is only trimmed at its
    // ends.
    return NamedUuid(UpperCase(areaTag) + stamp + UpperCase(Trimmed(subject, LineBlanks)) +
                     Trimmed(cp437Body, LineBlanks));
}

PostResult PostToEnigma(const EnigmaSettings& settings, const MessageTarget& target,
                        const ReminderPost& post) {
    // Checked for both paths: a public post needs oputil.js for the area list even when the
    // database path is set. A private post leaves `target` unused and goes to
    // settings.privateArea.
    if (settings.oputil.empty())
        return FailedResult(std::string(kTargetsFileName) +
                            " does not say where oputil.js lies (enigma.oputil)");
    return post.isPrivate ? PostPrivate(settings, post) : PostPublic(settings, target, post);
}
