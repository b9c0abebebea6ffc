/*
 * Examines message bases for the things posting would need and gives one verdict for each.
 * CheckMessageBases picks the names, CheckOne looks up the target of a name, and one of four
 * checks, by kind of target, does the work. A check goes from the settings to the programs and
 * files they name and returns at the first failure, so its text names the earliest obstacle. Warn
 * is kept for what does not stop ordinary posting: a base still to be made, or a user list that
 * only private messages need.
 */
#include "msgform/base_check.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "msgform/base_path.h"
#include "msgform/enigma_database.h"
#include "msgform/enigma_target.h"
#include "msgform/jam_format.h"
#include "msgform/synchronet_target.h"
#include "msgform/wwiv_target.h"
#include "platform/files.h"
#include "platform/runner.h"
#include "platform/unique_fd.h"

namespace {

constexpr char kJamHeaderExtension[] = ".jhr";
constexpr char kSynchronetHeaderExtension[] = ".shd";

BaseCheck Verdict(BaseVerdict verdict, const std::string& base, const std::string& text) {
    return {verdict, base, text};
}

// Any stat error counts as absence, be it a link to nothing or a directory that may not be
// searched.
bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// "/a/b" gives "/a", "/b" gives "/", and a bare name gives ".", so the result can always be handed
// to access.
std::string DirectoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The whole path, so a sysop sees where a bare name was looked for.
std::string Absolute(const std::string& path) {
    // When the current directory cannot be told, the path is shown as it was given.
    if (path.empty() || path[0] == '/') return path;
    char cwd[4096];
    return getcwd(cwd, sizeof cwd) ? std::string(cwd) + "/" + path : path;
}

// The whole signature must be read: an empty file, or one shorter than the signature, is no base.
bool StartsWithJamSignature(const std::string& path) {
    char head[sizeof kJamSignature] = {};
    const UniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.Valid()) return false;
    const ssize_t got = read(fd.Get(), head, sizeof head);
    return got == static_cast<ssize_t>(sizeof head) &&
           std::memcmp(head, kJamSignature, sizeof head) == 0;
}

BaseCheck CheckJam(const std::string& name, const MessageTarget& target, bool listed,
                   const char* baseDir) {
    // A target without a place of its own uses the base's name as its path.
    const std::string given = target.where.empty() ? name : target.where;
    const std::string stem = JamBasePath(given, baseDir);
    const std::string header = Absolute(ResolvePath(stem + kJamHeaderExtension));
    std::string kind = listed ? "JAM base " : "JAM base (no line in MSGFORM.CFG) ";
    // An unchanged name without a separator means that no base directory was put in front. The
    // text then says so, as the result depends on where the program was started.
    if (stem == given && given.find_first_of("/\\") == std::string::npos)
        kind = kind + "in the current directory, MSGFORM_BASEDIR being unset, ";
    if (Exists(header)) {
        if (!StartsWithJamSignature(header))
            return Verdict(BaseVerdict::Fail, name, header + " is not a JAM base; msgform refuses it");
        // Both rights are asked for, since a header that can be read but not written would still
        // stop a posting.
        if (access(header.c_str(), R_OK | W_OK) != 0)
            return Verdict(BaseVerdict::Fail, name,
                           kind + header + ": " + std::strerror(errno) + " for this user");
        return Verdict(BaseVerdict::Ok, name, kind + header);
    }
    const std::string dir = DirectoryOf(header);
    // Making a file takes write and search rights on its directory. A directory that does not
    // exist fails here as well, with its own reason in the text.
    if (access(dir.c_str(), W_OK | X_OK) != 0)
        return Verdict(BaseVerdict::Fail, name,
                       kind + header + ": none, and " + dir + " cannot take one (" +
                           std::strerror(errno) + ")");
    // Only a warning: the directory can take the base, so its absence does not stop the first
    // posting.
    return Verdict(BaseVerdict::Warn, name,
                   kind + header + ": none yet; msgform makes it at the first posting");
}

BaseCheck CheckEnigma(const std::string& name, const MessageTarget& target,
                      const EnigmaSettings& settings) {
    const std::string kind = "ENiGMA area " + target.where;
    // The settings come first because the later steps build on them: an empty path would otherwise
    // be reported as a missing file with no name.
    if (settings.oputil.empty())
        return Verdict(BaseVerdict::Fail, name, kind + ": MSGFORM.CFG does not say where oputil.js "
                                                       "lies (enigma.oputil = path)");
    if (!Exists(settings.oputil))
        return Verdict(BaseVerdict::Fail, name, kind + ": no " + settings.oputil + " (enigma.oputil)");
    // Only whether the program is found matters here; the text shows the name as configured, since
    // that is the line to correct.
    if (FindProgram(settings.node).empty())
        return Verdict(BaseVerdict::Fail, name,
                       kind + ": " + settings.node + " is not on this PATH (enigma.node)");
    // The helpers below put their reason in `error`, and it goes into the verdict's text
    // unchanged.
    std::string error;
    const std::string database = EnigmaDatabasePath(settings);
    if (!CheckEnigmaDatabase(database, error))
        return Verdict(BaseVerdict::Fail, name, kind + ": " + error + " (enigma.database)");
    if (!EnigmaAreaConfigured(settings, target.where, error))
        return Verdict(BaseVerdict::Fail, name, kind + ": " + error);
    return Verdict(BaseVerdict::Ok, name,
                   kind + " of " + database + ", private ones to " + settings.privateArea +
                       " through " + settings.oputil);
}

BaseCheck CheckSynchronet(const std::string& name, const MessageTarget& target,
                          const SynchronetSettings& settings) {
    const std::string kind = "Synchronet sub-board " + target.where;
    if (settings.smbutil.empty() || settings.data.empty())
        return Verdict(BaseVerdict::Fail, name,
                       kind + ": MSGFORM.CFG does not say where smbutil and the data lie "
                              "(synchronet.smbutil, synchronet.data)");
    // The path that was found is kept, so the Ok text shows which program would run and not just
    // the configured name.
    const std::string smbutil = FindProgram(settings.smbutil);
    if (smbutil.empty())
        return Verdict(BaseVerdict::Fail, name,
                       kind + ": " + settings.smbutil + " cannot be run (synchronet.smbutil)");
    std::string error;
    // Only a clear No ends the check here. With any other answer the header file tested below
    // decides. CheckWwiv is stricter and fails when it cannot tell.
    if (SynchronetSubBoardKnown(settings, target.where, error) == SubBoardKnown::No)
        return Verdict(BaseVerdict::Fail, name, kind + ": " + error);
    const std::string sub = SynchronetSubBoardPath(settings, target.where) + kSynchronetHeaderExtension;
    // Unlike a JAM base, a missing header is a failure here, not a warning.
    if (!Exists(sub))
        return Verdict(BaseVerdict::Fail, name, kind + ": no " + sub + " (synchronet.data)");
    const std::string users = SynchronetJoin(SynchronetJoin(settings.data, "user"), "user.tab");
    // Looked at last, since it touches private messages only: the sub-board has already passed, so
    // the verdict drops to Warn and no further.
    if (access(users.c_str(), R_OK) != 0)
        return Verdict(BaseVerdict::Warn, name,
                       kind + " " + sub + "; private ones cannot find their user: " + users + ": " +
                           std::strerror(errno));
    return Verdict(BaseVerdict::Ok, name, kind + " " + sub + " through " + smbutil);
}

BaseCheck CheckWwiv(const std::string& name, const MessageTarget& target,
                    const WwivSettings& settings) {
    const std::string kind = "WWIV sub " + target.where;
    if (settings.bbsdir.empty() || settings.wwivutil.empty())
        return Verdict(BaseVerdict::Fail, name,
                       kind + ": MSGFORM.CFG does not say where the BBS and wwivutil lie "
                              "(wwiv.bbsdir, wwiv.wwivutil)");
    const std::string wwivutil = FindProgram(settings.wwivutil);
    if (wwivutil.empty())
        return Verdict(BaseVerdict::Fail, name,
                       kind + ": " + settings.wwivutil + " cannot be run (wwiv.wwivutil)");
    const std::string data = WwivDataDir(settings);
    std::string error;
    const WwivSub sub = WwivSubKnown(settings, target.where, error);
    // A sub that is known to be absent and a list that cannot be read both fail, but with separate
    // texts, as the sysop has to mend different things.
    if (sub == WwivSub::No) return Verdict(BaseVerdict::Fail, name, kind + ": " + error);
    if (sub == WwivSub::CannotTell)
        return Verdict(BaseVerdict::Fail, name, kind + ": cannot read the subs of " + data + "/subs.json");
    const std::string users = data + "/user.lst";
    // As for Synchronet, an unreadable user list hinders private messages only, so it must come
    // after every test that can fail the sub.
    if (access(users.c_str(), R_OK) != 0)
        return Verdict(BaseVerdict::Warn, name,
                       kind + "; private ones cannot find their user: " + users + ": " +
                           std::strerror(errno));
    return Verdict(BaseVerdict::Ok, name, kind + " of " + settings.bbsdir + " through " + wwivutil);
}

BaseCheck CheckOne(const MsgformTargets& targets, const std::string& name, bool listed,
                   const BaseCheckOptions& options) {
    const MessageTarget target = FindMessageTarget(targets, name);
    switch (target.kind) {
        case TargetKind::Enigma: return CheckEnigma(name, target, targets.enigma);
        case TargetKind::Synchronet: return CheckSynchronet(name, target, targets.synchronet);
        case TargetKind::Wwiv: return CheckWwiv(name, target, targets.wwiv);
        // JAM leaves the switch for the return below it, so the function has a result on every
        // path. It is also the one check that needs `listed` and the base directory, because a JAM
        // base can be used without a line in the configuration.
        case TargetKind::Jam: break;
    }
    return CheckJam(name, target, listed, options.baseDir);
}

bool Listed(const MsgformTargets& targets, const std::string& name) {
    // Compared without regard to case, like the skip in CheckMessageBases; the two must agree, or
    // a name could be called unlisted and then be passed over as a duplicate.
    for (const auto& known : targets.bases)
        if (strcasecmp(known.first.c_str(), name.c_str()) == 0) return true;
    return false;
}

}  // namespace

std::vector<BaseCheck> CheckMessageBases(const MsgformTargets& targets,
                                         const BaseCheckOptions& options) {
    std::vector<BaseCheck> checks;
    // The named base goes first and is checked even when the configuration does not list it.
    if (!options.named.empty())
        checks.push_back(CheckOne(targets, options.named, Listed(targets, options.named), options));
    for (const auto& known : targets.bases) {
        // Already checked above, so it is passed over here: with "general" named and GENERAL
        // listed, the base appears once, at the top. With no name given, nothing is skipped and
        // the list keeps the configuration's order.
        if (!options.named.empty() && strcasecmp(known.first.c_str(), options.named.c_str()) == 0)
            continue;
        checks.push_back(CheckOne(targets, known.first, true, options));
    }
    return checks;
}

std::string BaseCheckLine(const BaseCheck& check) {
    // The verdict word comes first in the line, as in "warn GENERAL: " and the text. A verdict
    // that is neither Ok nor Warn reads as "fail".
    const char* word = check.verdict == BaseVerdict::Ok     ? "ok"
                       : check.verdict == BaseVerdict::Warn ? "warn"
                                                            : "fail";
    return std::string(word) + " " + check.base + ": " + check.text;
}
