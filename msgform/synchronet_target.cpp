#include "msgform/synchronet_target.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>

#include "msgform/reminder_message.h"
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
PostResult Judge(const ToolResult& run, const std::string& program) {
    PostResult result;
    if (!run.started) {
        result.error = "cannot start " + program + ": " + run.startError;
        return result;
    }
    const std::string said = FirstLine(run.err);
    if (run.status == 0 && said.empty() && FirstLine(run.out) != "Empty") {
        result.ok = true;
        return result;
    }
    std::string why = said.empty() ? FirstLine(run.out) : said;
    if (!why.empty() && why[0] == '!') why.erase(0, 1);
    result.error = "smbutil did not post (exit " + std::to_string(run.status) + ")" +
                   (why.empty() ? "" : ": " + why);
    return result;
}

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

bool FindSynchronetUser(const std::string& userTab, const std::string& name, SynchronetUser& user,
                        std::string& error) {
    std::ifstream in(userTab, std::ios::binary);
    if (!in) {
        error = "cannot read " + userTab;
        return false;
    }
    const std::string wanted = NameKey(name);
    SynchronetUser byName;
    std::string line;
    for (unsigned number = 1; std::getline(in, line); ++number) {
        const std::vector<std::string> f = Fields(line);
        if (!Live(f)) continue;
        if (!wanted.empty() && NameKey(f[kFieldAlias]) == wanted) {
            user = {number, Trimmed(f[kFieldAlias], FieldBlanks)};
            return true;
        }
        if (!byName.number && !wanted.empty() && NameKey(f[kFieldName]) == wanted)
            byName = {number, Trimmed(f[kFieldAlias], FieldBlanks)};
    }
    if (byName.number) {
        user = byName;
        return true;
    }
    error = "no Synchronet user named \"" + Trimmed(name, FieldBlanks) + "\" in " + userTab;
    return false;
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
    } else {
        args.push_back("-i");  // a monthly reminder brings the same text every month
    }
    args.push_back(command);
    args.push_back(base);
    return true;
}

PostResult PostToSynchronet(const SynchronetSettings& settings, const MessageTarget& target,
                            const ReminderPost& post) {
    PostResult result;
    if (settings.smbutil.empty() || settings.data.empty()) {
        result.error = std::string(kTargetsFileName) +
                       " does not say where smbutil and the data lie (synchronet.smbutil, "
                       "synchronet.data)";
        return result;
    }
    SynchronetUser user;
    if (post.isPrivate &&
        !FindSynchronetUser(Join(Join(settings.data, "user"), "user.tab"), post.receiver, user,
                            result.error))
        return result;
    ToolOptions tool;
    tool.program = settings.smbutil;
    SetHostnameForSmbutil();
    if (!SmbutilArguments(settings, target, post, user, tool.args, result.error)) return result;
    return Judge(RunTool(tool), settings.smbutil);
}
