/*
 * Posts one reminder to a WWIV board by running wwivutil on a temporary letter file. PostToWwiv
 * leads: it looks the destination up first, in subs.json for a public post or user.lst for a
 * private one, then writes the letter, runs the tool and has Judge turn its exit status and output
 * into a PostResult. A destination found missing ends in RefusedForGood. After a private post has
 * gone in, the receiver's waiting count is rebuilt from email.dat.
 */
#include "msgform/wwiv_target.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "msgform/reminder_message.h"
#include "msgform/text_file.h"
#include "msgform/tool_run.h"
#include "platform/text.h"
#include "platform/unique_fd.h"

namespace {

// userrec (sdk/vardec.h): the handle, the real name, the deleted flag and
// the mail-waiting count.
constexpr size_t kHandleAt = 0, kHandleSize = 31;
constexpr size_t kRealNameAt = 31, kRealNameSize = 21;
constexpr size_t kInactAt = 576;
constexpr size_t kWaitingAt = 628;
constexpr unsigned char kUserDeleted = 0x01;
constexpr unsigned kSysopNumber = 1;
constexpr unsigned kMaxWaiting = 255;  // one byte; WWIV stops counting there too

// mailrec: 100 bytes, addressed by system and user number (0: this BBS).
constexpr size_t kMailRecord = 100;
// Both are 16-bit words, at bytes 87-88 and 89-90, read by Word16.
constexpr size_t kToSystemAt = 87, kToUserAt = 89;

// wwivutil refuses no sender number below 1: replies reach the sysop.
constexpr char kSenderNumber[] = "1";

constexpr std::string_view NameBlanks = " ";
// The blanks on both sides belong to the match, so a longer word such as "ERRORS" is not taken for
// the log level.
constexpr char kErrorWord[] = " ERROR ";
constexpr char kNoSuchSub[] = "No sub exists with filename";

std::string Join(const std::string& dir, const std::string& name) {
    if (dir.empty() || dir.back() == '/') return dir + name;
    return dir + '/' + name;
}

// The text ends at the first NUL, whatever follows it in the field. Without a NUL, find gives npos
// and the minimum keeps the whole field.
std::string Field(const std::string& record, size_t at, size_t size) {
    std::string text = record.substr(at, size);
    text.resize(std::min(text.find('\0'), text.size()));
    return Trimmed(text, NameBlanks);
}

// Calls `each` with every whole record of the file, in order, holding one
// at a time: user.lst and email.dat grow with the board.
// A FIFO or a device under the name is refused, never waited on.
template <typename Each>
bool ForEachRecord(const std::string& path, size_t size, Each each) {
    const UniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.Valid()) return false;
    struct stat st;
    if (fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    std::string record(size, '\0');
    size_t have = 0;
    ssize_t n;
    // A read may stop inside a record, so `have` gathers the parts: for 100-byte records, reads of
    // 60 and 40 bytes make one call of `each`. An incomplete record at the end of the file is not
    // handed on.
    for (unsigned index = 0; (n = read(fd.Get(), record.data() + have, size - have)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        have += size_t(n);
        if (have < size) continue;
        have = 0;
        // `each` returns false to stop early. `n` is positive then, so the result is still true:
        // only a failed open, type check or read gives false.
        if (!each(index++, record)) break;
    }
    return n >= 0;
}

// Low byte first: bytes 2C 01 give 300. The casts keep a byte of 80 hex or more from being
// extended as a negative number.
unsigned Word16(const std::string& bytes, size_t at) {
    return static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8;
}

// WWIV's log lines: "2027-01-04 04:25:00,407 ERROR No sub exists ...".
std::string ErrorSaid(const std::string& text) {
    size_t at = text.find(kErrorWord);
    if (at == std::string::npos) return "";
    // `sizeof` counts the closing NUL, hence the -1. What is left starts behind the log level, so
    // date and time do not reach the message.
    return FirstLine(text.substr(at + sizeof kErrorWord - 1));
}

// wwivutil exits 1 when it did not post, and logs an ERROR line to say why.
// Other lines on standard error are its INFO log, also when it posted.
PostResult Judge(const ToolResult& run, const std::string& program) {
    if (!run.started) return FailedResult("cannot start " + program + ": " + run.startError);
    if (run.timedOut)
        return FailedResult("wwivutil did not end within " + std::to_string(kToolSeconds) + " seconds");
    std::string why = ErrorSaid(run.err);
    if (why.empty()) why = ErrorSaid(run.out);
    // Both signs must agree: exit status 0 with an ERROR line in either stream still counts as not
    // posted.
    if (run.status == 0 && why.empty()) return PostedResult();
    // Decided before the fallbacks below fill `why`, so that only a logged ERROR can make the
    // refusal final, not some other line that happens to begin with the same words.
    const bool noSuchSub = why.compare(0, sizeof kNoSuchSub - 1, kNoSuchSub) == 0;
    if (why.empty()) why = FirstLine(run.err);
    if (why.empty()) why = FirstLine(run.out);
    return FailedResult("wwivutil did not post (exit " + std::to_string(run.status) + ")" +
                            (why.empty() ? "" : ": " + why),
                        noSuchSub ? PostOutcome::RefusedForGood : PostOutcome::NotPosted);
}

// A private file, absolute, for the tool to read; removed by the caller.
bool WriteLetterFile(const std::string& text, std::string& path, std::string& error) {
    const char* tmp = std::getenv("TMPDIR");
    path = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/msgform-XXXXXX.txt";
    // The 4 is the length of ".txt", the suffix mkstemps leaves alone. It writes the chosen name
    // into `path` itself, so from here on `path` names the real file.
    UniqueFd fd(mkstemps(path.data(), 4));  // 0600: the reminder may be private
    if (!fd.Valid()) {
        error = "cannot create the letter file " + path + ": " + std::strerror(errno);
        return false;
    }
    // A short write is a failure too. It may leave errno at 0, and ENOSPC is then the reason
    // given.
    FileResult written = write(fd.Get(), text.data(), text.size()) == ssize_t(text.size())
                             ? FileDone()
                             : LastFileError(ENOSPC);
    const FileResult closed = fd.Close();
    // The first failure is the one reported. A close that fails after a good write counts as well,
    // since it can reveal data that was not stored.
    if (written) written = closed;
    if (!written) {
        error = "cannot write the letter file " + path + ": " + std::strerror(written.error);
        // A failed letter is removed here, so the caller has a file to remove only after success.
        unlink(path.c_str());
    }
    return bool(written);
}

}  // namespace

std::string WwivDataDir(const WwivSettings& settings) {
    return settings.data.empty() ? Join(settings.bbsdir, "data") : settings.data;
}

// A text scan, not a JSON parser: it looks for each "filename" key, a colon and a quoted value.
// Whatever does not have that shape gives CannotTell, with which PostToWwiv goes ahead and leaves
// the answer to wwivutil. `error` is set only for No.
WwivSub WwivSubKnown(const WwivSettings& settings, const std::string& sub, std::string& error) {
    const std::string subsJson = Join(WwivDataDir(settings), "subs.json");
    std::vector<std::string> lines;
    std::string unread;
    if (!ReadSmallTextFile(subsJson, kSubsJsonMaxBytes, lines, unread)) return WwivSub::CannotTell;
    std::string text;
    // Joined again with LF, because a key and its value may stand on different lines.
    for (const std::string& line : lines) text += line + '\n';
    const std::string key = "\"filename\"";
    bool any = false;
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
        // In "filename": "GENERAL", counted from the key's opening quote, `colon` is 10, `open` 12
        // and `close` 20, which leaves the 7 characters between the quotes.
        const size_t colon = text.find_first_not_of(" \t\n", at + key.size());
        const size_t open = colon == std::string::npos || text[colon] != ':'
                                ? std::string::npos
                                : text.find_first_not_of(" \t\n", colon + 1);
        if (open == std::string::npos || text[open] != '"') return WwivSub::CannotTell;
        const size_t close = text.find('"', open + 1);
        if (close == std::string::npos) return WwivSub::CannotTell;
        any = true;
        if (strcasecmp(text.substr(open + 1, close - open - 1).c_str(), sub.c_str()) == 0)
            return WwivSub::Yes;
    }
    // A file without a single such key is taken as not understood, not as a board without subs; a
    // No would refuse the post for good.
    if (!any) return WwivSub::CannotTell;
    error = "WWIV has no sub \"" + sub + "\" in " + subsJson;
    return WwivSub::No;
}

// A real name ends the search at once, while a handle is only remembered, since a later record may
// still hold the real name: with "ALEX" as user 3's handle and user 7's real name, the answer is
// 7. Zero can mean "none yet" because record 0 is no user. `number` is left alone unless the
// result is Found.
WwivLookup FindWwivUser(const std::string& userList, const std::string& name, unsigned& number,
                        std::string& error) {
    const std::string wanted = Trimmed(name, NameBlanks);
    unsigned byName = 0, byHandle = 0;
    const bool read = ForEachRecord(userList, kWwivUserRecord, [&](unsigned n, const std::string& r) {
        // An empty name must match nobody, or it would find the first record whose name field is
        // empty.
        if (n == 0 || wanted.empty() || (static_cast<unsigned char>(r[kInactAt]) & kUserDeleted))
            return true;
        if (strcasecmp(Field(r, kRealNameAt, kRealNameSize).c_str(), wanted.c_str()) == 0) {
            byName = n;
            return false;
        }
        if (!byHandle && strcasecmp(Field(r, kHandleAt, kHandleSize).c_str(), wanted.c_str()) == 0)
            byHandle = n;
        return true;
    });
    if (!read) {
        error = "cannot read " + userList;
        return WwivLookup::Unreadable;
    }
    if (byName || byHandle) {
        number = byName ? byName : byHandle;
        return WwivLookup::Found;
    }
    if (strcasecmp(wanted.c_str(), "SYSOP") == 0) {
        number = kSysopNumber;
        return WwivLookup::Found;
    }
    error = "no WWIV user named \"" + wanted + "\" in " + userList;
    return WwivLookup::NoSuchUser;
}

// Each line, the last one too, ends in LF, and a CR is dropped wherever it stands: "Hi\r" and
// "Bye" give "Hi\nBye\n".
std::string WwivLetter(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        for (char c : line)
            if (c != '\r') text += c;
        text += '\n';
    }
    return text;
}

// Each element reaches the tool as one argument with no shell between, so a receiver such as "Ann
// Lee" needs no quoting. `userNumber` counts only for private posts; PostToWwiv passes 0 for
// public ones.
std::vector<std::string> WwivutilArguments(const WwivSettings& settings,
                                           const MessageTarget& target, const ReminderPost& post,
                                           unsigned userNumber, const std::string& letterFile) {
    std::vector<std::string> args = {"--bbsdir=" + settings.bbsdir};
    const std::string title = "--title=" + std::string(kReminderSubject);
    const std::string from = "--from=" + std::string(kReminderSender);
    if (post.isPrivate) {
        args.insert(args.end(), {"email", "add", title, "--from_usernum=" + std::string(kSenderNumber),
                                 from, "--to=" + std::to_string(userNumber), letterFile});
    } else {
        args.insert(args.end(), {"messages", "post", title, from, "--to=" + post.receiver,
                                 target.where, letterFile});
    }
    return args;
}

// Counts afresh instead of adding one, so the result does not depend on what the byte held before,
// and a second run does no harm.
bool RecountWwivMailWaiting(const std::string& dataDir, unsigned number, std::string& error) {
    const std::string mailIndex = Join(dataDir, "email.dat");
    unsigned waiting = 0;
    if (!ForEachRecord(mailIndex, kMailRecord, [&](unsigned, const std::string& m) {
            // Adds 1 only when both words match: system 0 and this user's number.
            waiting += Word16(m, kToSystemAt) == 0 && Word16(m, kToUserAt) == number;
            return true;
        })) {
        error = "cannot read " + mailIndex;
        return false;
    }
    const std::string userList = Join(dataDir, "user.lst");
    // Without O_CREAT a missing user.lst is an error, not a new file; O_NOFOLLOW refuses a
    // symbolic link under that name.
    const UniqueFd fd(open(userList.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW));
    if (!fd.Valid()) {
        error = "cannot open " + userList + ": " + std::strerror(errno);
        return false;
    }
    // One byte written, nothing else of the record: the BBS may be writing
    // other fields of it meanwhile.
    const off_t record = off_t(number) * off_t(kWwivUserRecord);
    // Without the limit, 300 letters would be stored as 44, the low byte of 300.
    const unsigned char count = static_cast<unsigned char>(std::min(waiting, kMaxWaiting));
    // The whole record must lie within the file, or the write would lengthen user.lst. User 5's
    // record starts at 5,120, so the file needs at least 6,144 bytes; the count goes to byte
    // 5,748.
    const bool whole = lseek(fd.Get(), 0, SEEK_END) >= record + off_t(kWwivUserRecord);
    const bool ok = whole && pwrite(fd.Get(), &count, 1, record + off_t(kWaitingAt)) == 1;
    if (!ok)
        error = "cannot set the mail waiting of user " + std::to_string(number) + ": " +
                (whole ? std::strerror(errno) : "user.lst holds no such record");
    return ok;
}

PostResult PostToWwiv(const WwivSettings& settings, const MessageTarget& target,
                      const ReminderPost& post) {
    if (settings.bbsdir.empty() || settings.wwivutil.empty())
        return FailedResult(std::string(kTargetsFileName) +
                            " does not say where the BBS and wwivutil lie (wwiv.bbsdir, wwiv.wwivutil)");
    std::string error;
    // Only a definite No stops the post here.
    if (!post.isPrivate && WwivSubKnown(settings, target.where, error) == WwivSub::No)
        return FailedResult(error, PostOutcome::RefusedForGood);
    unsigned number = 0;
    if (post.isPrivate) {
        const WwivLookup found =
            FindWwivUser(Join(WwivDataDir(settings), "user.lst"), post.receiver, number, error);
        // A missing user is final, whereas an unreadable user.lst says nothing about the user, so
        // the two results are kept apart.
        if (found == WwivLookup::NoSuchUser) return FailedResult(error, PostOutcome::RefusedForGood);
        if (found == WwivLookup::Unreadable) return FailedResult(error);
    }
    std::string letterFile;
    if (!WriteLetterFile(WwivLetter(post.lines), letterFile, error)) return FailedResult(error);
    // `seconds` keeps its default, kToolSeconds, which is also the figure Judge names in its
    // time-out message; change one and the other must follow.
    ToolOptions tool;
    tool.program = settings.wwivutil;
    tool.args = WwivutilArguments(settings, target, post, number, letterFile);
    const PostResult result = Judge(RunTool(tool), settings.wwivutil);
    // RunTool has waited for the tool's end by now, so the letter is no longer needed, whether it
    // was posted or not.
    unlink(letterFile.c_str());
    // WWIV's own e-mail code leaves the count at 0, so the caller would hear
    // "No mail found" at log-on. The mail is in, whatever this does.
    if (result.ok() && post.isPrivate) RecountWwivMailWaiting(WwivDataDir(settings), number, error);
    return result;
}
