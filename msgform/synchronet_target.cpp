#include "msgform/synchronet_target.h"

#include <strings.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "msgform/reminder_message.h"
#include "msgform/text_file.h"
#include "msgform/tool_run.h"
#include "platform/text.h"

namespace {

// user.tab fields, and a line end after the last.
constexpr std::string_view FieldBlanks = " \r\n";

// user.tab: one line per user, fields split by tabs.
constexpr size_t kFieldAlias = 1;
constexpr size_t kFieldName = 2;
constexpr size_t kFieldMisc = 16;
constexpr unsigned long kUserDeleted = 0x01;
constexpr unsigned long kUserInactive = 0x40;
// Mail from no user of the board: replies have nowhere to go.
constexpr char kSenderNumber[] = "0";
// A board of a thousand sub-boards writes about a megabyte of msgs.ini.
constexpr size_t kMsgsIniMaxBytes = 16 * 1024 * 1024;

// Synchronet finds a user by the letters and digits of his name alone, in
// any case: "DR WHO" is "Dr. Who".
std::string NameKey(const std::string& name) {
    std::string key;
    for (const char c : name)
        if (std::isalnum(static_cast<unsigned char>(c)))
            key += char(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

// smbutil takes a zone it cannot name (any outside the US) for UTC: give
// it the local offset, [+|-]HHMM.
std::string LocalZoneWord(std::time_t when) {
    struct tm local {};
    localtime_r(&when, &local);
    const int minutes = int(local.tm_gmtoff / 60);
    char word[32];
    std::snprintf(word, sizeof word, "-z%c%02d%02d", minutes < 0 ? '-' : '+',
                  std::abs(minutes) / 60, std::abs(minutes) % 60);
    return word;
}

// smbutil ends its message ids in @HOSTNAME, "@(null)" when it is unset,
// as under cron.
void SetHostnameForSmbutil() {
    char host[256] = {};
    if (std::getenv("HOSTNAME") || gethostname(host, sizeof host - 1) != 0) return;
    setenv("HOSTNAME", host, 0);
}

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? tab : tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

bool Live(const std::vector<std::string>& f) {
    if (f.size() <= kFieldMisc) return false;
    unsigned long misc = std::strtoul(f[kFieldMisc].c_str(), nullptr, 16);
    return (misc & (kUserDeleted | kUserInactive)) == 0;
}

std::string Join(const std::string& dir, const std::string& name) {
    if (dir.empty() || dir.back() == '/') return dir + name;
    return dir + '/' + name;
}


// smbutil keeps quiet when it posted (its report goes to a terminal only).
// It can fail and still exit 0: a base it found locked ("!Error -202" on
// standard error) or an empty header file ("Empty" on standard output).
// Whatever it refuses may pass later: the sub-board and the user were
// found before it ran.
PostResult Judge(const ToolResult& run, const std::string& program) {
    if (!run.started) return FailedResult("cannot start " + program + ": " + run.startError);
    if (run.timedOut)
        return FailedResult("smbutil did not end within " + std::to_string(kToolSeconds) + " seconds");
    const std::string said = FirstLine(run.err);
    if (run.status == 0 && said.empty() && FirstLine(run.out) != "Empty") return PostedResult();
    std::string why = said.empty() ? FirstLine(run.out) : said;
    if (!why.empty() && why[0] == '!') why.erase(0, 1);
    return FailedResult("smbutil did not post (exit " + std::to_string(run.status) + ")" +
                        (why.empty() ? "" : ": " + why));
}

bool ForTheSysop(const std::string& name) { return strcasecmp(name.c_str(), "SYSOP") == 0; }

constexpr unsigned kSysopNumber = 1;

}  // namespace

std::string SynchronetJoin(const std::string& dir, const std::string& name) {
    return Join(dir, name);
}

std::string SynchronetSubBoardPath(const SynchronetSettings& settings, const std::string& where) {
    if (where.find('/') != std::string::npos) return where;
    std::string code = where;
    for (char& c : code) c = char(std::tolower(static_cast<unsigned char>(c)));
    return Join(Join(settings.data, "subs"), code);
}

namespace {

// One line without its LF; false at the end of the file.
bool ReadLine(FILE* in, std::string& line) {
    line.clear();
    int c;
    while ((c = std::getc(in)) != EOF && c != '\n') line.push_back(char(c));
    return c != EOF || !line.empty();
}

}  // namespace

UserSearch FindSynchronetUser(const std::string& userTab, const std::string& name,
                              SynchronetUser& user, std::string& error) {
    // stdio rather than a stream: iostreams would cost every post their start-up.
    std::unique_ptr<FILE, int (*)(FILE*)> in(std::fopen(userTab.c_str(), "rb"), std::fclose);
    if (!in) {
        error = "cannot read " + userTab;
        return UserSearch::CannotRead;
    }
    const std::string wanted = NameKey(name);
    SynchronetUser byName, sysop;
    std::string line;
    for (unsigned number = 1; ReadLine(in.get(), line); ++number) {
        const std::vector<std::string> f = Fields(line);
        if (!Live(f)) continue;
        const SynchronetUser here = {number, Trimmed(f[kFieldAlias], FieldBlanks)};
        if (!wanted.empty() && NameKey(here.alias) == wanted) {
            user = here;
            return UserSearch::Found;
        }
        if (!byName.number && !wanted.empty() && NameKey(f[kFieldName]) == wanted)
            byName = here;
        if (number == kSysopNumber) sysop = here;
    }
    if (byName.number) {
        user = byName;
        return UserSearch::Found;
    }
    if (ForTheSysop(wanted) && sysop.number) {
        user = sysop;
        return UserSearch::Found;
    }
    error = "no Synchronet user named \"" + Trimmed(name, FieldBlanks) + "\" in " + userTab;
    return UserSearch::NoSuchUser;
}

namespace {

// Beside data/ as Synchronet installs it (sbbs/ctrl, sbbs/data).
std::string CtrlDirectory(const SynchronetSettings& settings) {
    if (!settings.ctrl.empty()) return settings.ctrl;
    std::string data = settings.data;
    while (data.size() > 1 && data.back() == '/') data.pop_back();
    const size_t slash = data.rfind('/');
    return slash == std::string::npos ? "ctrl" : data.substr(0, slash + 1) + "ctrl";
}

// msgs.ini: "[grp:Local]" sections with "code_prefix=LOCAL-", and
// "[sub:Local:GENERAL]" sections; the internal code is LOCAL-GENERAL.
std::vector<std::string> InternalCodes(const std::vector<std::string>& lines) {
    std::vector<std::pair<std::string, std::string>> prefixes, subs;  // group, prefix / group, code
    std::string group;
    for (const std::string& raw : lines) {
        const std::string line = Trimmed(raw, " \t\r");
        if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
            const std::string section = line.substr(1, line.size() - 2);
            group.clear();
            if (strncasecmp(section.c_str(), "grp:", 4) == 0) {
                group = section.substr(4);
                prefixes.emplace_back(group, "");
            } else if (strncasecmp(section.c_str(), "sub:", 4) == 0) {
                const size_t colon = section.find(':', 4);
                if (colon != std::string::npos)
                    subs.emplace_back(section.substr(4, colon - 4), section.substr(colon + 1));
            }
            continue;
        }
        const size_t equals = line.find('=');
        if (group.empty() || equals == std::string::npos) continue;
        if (strcasecmp(Trimmed(line.substr(0, equals), " \t").c_str(), "code_prefix") == 0)
            prefixes.back().second = Trimmed(line.substr(equals + 1), " \t");
    }
    std::vector<std::string> codes;
    for (const auto& sub : subs)
        for (const auto& prefix : prefixes)
            if (strcasecmp(prefix.first.c_str(), sub.first.c_str()) == 0)
                codes.push_back(prefix.second + sub.second);
    return codes;
}

}  // namespace

SubBoardKnown SynchronetSubBoardKnown(const SynchronetSettings& settings, const std::string& where,
                                      std::string& error) {
    if (where.find('/') != std::string::npos) return SubBoardKnown::CannotTell;
    const std::string ini = Join(CtrlDirectory(settings), "msgs.ini");
    std::vector<std::string> lines;
    std::string unread;
    if (!ReadSmallTextFile(ini, kMsgsIniMaxBytes, lines, unread)) return SubBoardKnown::CannotTell;
    const std::vector<std::string> codes = InternalCodes(lines);
    if (codes.empty()) return SubBoardKnown::CannotTell;  // no sub-board at all: not one we read right
    for (const std::string& code : codes)
        if (strcasecmp(code.c_str(), where.c_str()) == 0) return SubBoardKnown::Yes;
    error = "Synchronet has no sub-board \"" + where + "\" (" + ini + ")";
    return SubBoardKnown::No;
}

bool SmbutilArguments(const SynchronetSettings& settings, const MessageTarget& target,
                      const ReminderPost& post, const SynchronetUser& user,
                      std::vector<std::string>& args, std::string& error) {
    const std::string base =
        post.isPrivate ? Join(settings.data, "mail") : SynchronetSubBoardPath(settings, target.where);
    const std::string command = std::string(post.isPrivate ? "e" : "i") + post.letterPath;
    if (command.size() > kSmbutilWordMax || base.size() > kSmbutilWordMax) {
        error = "path too long for smbutil (" + std::to_string(kSmbutilWordMax) +
                " characters): " + (base.size() > kSmbutilWordMax ? base : post.letterPath);
        return false;
    }
    args = {LocalZoneWord(std::time(nullptr)), "-t" + (post.isPrivate ? user.alias : post.receiver),
            "-f" + std::string(kReminderSender), "-s" + std::string(kReminderSubject)};
    if (post.isPrivate) {
        args.push_back("-u" + std::to_string(user.number));
        args.push_back("-e" + std::string(kSenderNumber));
    }
    // A monthly reminder brings the same text every month, and two callers
    // may leave the same words for two people: no duplicate check, in a
    // sub-board or in mail with max_crcs set.
    args.push_back("-i");
    args.push_back(command);
    args.push_back(base);
    return true;
}

PostResult PostToSynchronet(const SynchronetSettings& settings, const MessageTarget& target,
                            const ReminderPost& post) {
    if (settings.smbutil.empty() || settings.data.empty())
        return FailedResult(std::string(kTargetsFileName) +
                            " does not say where smbutil and the data lie (synchronet.smbutil, "
                            "synchronet.data)");
    std::string error;
    if (!post.isPrivate && SynchronetSubBoardKnown(settings, target.where, error) == SubBoardKnown::No)
        return FailedResult(error, PostOutcome::RefusedForGood);
    SynchronetUser user;
    if (post.isPrivate) {
        const UserSearch found = FindSynchronetUser(Join(Join(settings.data, "user"), "user.tab"),
                                                    post.receiver, user, error);
        if (found == UserSearch::NoSuchUser) return FailedResult(error, PostOutcome::RefusedForGood);
        if (found == UserSearch::CannotRead) return FailedResult(error);
    }
    ToolOptions tool;
    tool.program = settings.smbutil;
    SetHostnameForSmbutil();
    if (!SmbutilArguments(settings, target, post, user, tool.args, error)) return FailedResult(error);
    return Judge(RunTool(tool), settings.smbutil);
}
