/*
 * Turns the lines of MSGFORM.CFG into a MsgformTargets and looks bases up in it.
 * LoadMsgformTargets picks and reads the file, ParseMsgformTargets hands each line to ParseLine,
 * and that sends it either to SetHostSetting or to ParseBase. The first bad line ends the parse;
 * its error text gains the line number and then the path on the way up. FindMessageTarget searches
 * the finished list.
 */
#include "msgform/targets.h"

#include <strings.h>
#include <sys/stat.h>

#include "msgform/text_file.h"
#include "platform/files.h"
#include "platform/text.h"

namespace {

// MSGFORM.CFG lines may be indented with tabs.
constexpr std::string_view ItemBlanks = " \t";

bool Same(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

bool ParseKind(const std::string& text, TargetKind& kind) {
    if (Same(text, "jam")) kind = TargetKind::Jam;
    else if (Same(text, "enigma")) kind = TargetKind::Enigma;
    else if (Same(text, "synchronet")) kind = TargetKind::Synchronet;
    else if (Same(text, "wwiv")) kind = TargetKind::Wwiv;
    else return false;
    return true;
}

// A host tool's setting ("enigma.oputil"); false for a name msgform lacks.
bool SetHostSetting(MsgformTargets& t, const std::string& key, const std::string& value) {
    struct Setting {
        const char* key;
        std::string* value;
    } const settings[] = {
        {"enigma.node", &t.enigma.node},
        {"enigma.oputil", &t.enigma.oputil},
        {"enigma.database", &t.enigma.database},
        {"enigma.private_area", &t.enigma.privateArea},
        {"synchronet.smbutil", &t.synchronet.smbutil},
        {"synchronet.data", &t.synchronet.data},
        {"synchronet.ctrl", &t.synchronet.ctrl},
        {"wwiv.bbsdir", &t.wwiv.bbsdir},
        {"wwiv.wwivutil", &t.wwiv.wwivutil},
        {"wwiv.data", &t.wwiv.data},
    };
    // A repeated setting overwrites the earlier one, and an empty value replaces a default such as
    // "node".
    for (const Setting& s : settings) {
        if (!Same(key, s.key)) continue;
        *s.value = value;
        return true;
    }
    return false;
}

// `t.bases` gains an entry only when the whole line is good and the name is new, so no two entries
// differ by case alone.
bool ParseBase(const std::string& name, const std::string& value, MsgformTargets& t,
               std::string& error) {
    // Only the first colon splits: "jam:/a:b" gives the kind jam and the place "/a:b".
    size_t colon = value.find(':');
    MessageTarget target;
    if (colon == std::string::npos ||
        !ParseKind(Trimmed(value.substr(0, colon), ItemBlanks), target.kind)) {
        error = "\"" + value + "\" is no kind:where (kinds: jam, enigma, synchronet, wwiv)";
        return false;
    }
    target.where = Trimmed(value.substr(colon + 1), ItemBlanks);
    // "OLD = jam:" passes, since an empty JAM path stands for the base name; the other kinds have
    // no such fallback.
    if (target.where.empty() && target.kind != TargetKind::Jam) {
        error = "base " + name + " names no " +
                (target.kind == TargetKind::Enigma ? "area tag"
                 : target.kind == TargetKind::Wwiv ? "sub"
                                                   : "sub-board");
        return false;
    }
    for (const auto& known : t.bases) {
        if (strcasecmp(known.first.c_str(), name.c_str()) == 0) {
            error = "base " + name + " is given twice";
            return false;
        }
    }
    t.bases.emplace_back(name, target);
    return true;
}

bool ParseLine(const std::string& raw, MsgformTargets& t, std::string& error) {
    std::string line = Trimmed(raw, ItemBlanks);
    if (line.empty() || line[0] == ';' || line[0] == '#') return true;
    size_t equals = line.find('=');
    if (equals == std::string::npos) {
        error = "\"" + line + "\" has no \"=\"";
        return false;
    }
    std::string key = Trimmed(line.substr(0, equals), ItemBlanks);
    std::string value = Trimmed(line.substr(equals + 1), ItemBlanks);
    if (key.empty()) {
        error = "no base name before \"=\"";
        return false;
    }
    // A dot marks a host setting unless the key also has a space or slash: "enigma.node" is a
    // setting, "/msgs/a.b" a base, and "MY.BASE" is refused as an unknown setting.
    if (key.find('.') != std::string::npos && key.find_first_of(" \\/") == std::string::npos) {
        if (SetHostSetting(t, key, value)) return true;
        error = "unknown setting " + key;
        return false;
    }
    return ParseBase(key, value, t, error);
}

}  // namespace

// On false, `targets` keeps what the lines before the bad one set. The reset also clears
// jamBaseDir, which no line can set, so a value put there beforehand is lost.
bool ParseMsgformTargets(const std::vector<std::string>& lines, MsgformTargets& targets,
                         std::string& error) {
    targets = MsgformTargets{};
    for (size_t i = 0; i < lines.size(); ++i) {
        if (ParseLine(lines[i], targets, error)) continue;
        error = "line " + std::to_string(i + 1) + ": " + error;
        return false;
    }
    return true;
}

bool LoadMsgformTargets(const char* variable, MsgformTargets& targets, std::string& error) {
    targets = MsgformTargets{};
    // A variable set to nothing counts as unset.
    const bool named = variable && *variable;
    const std::string path = named ? std::string(variable) : ResolvePath(kTargetsFileName);
    struct stat st;
    // lstat: a link to nowhere is a fault to report, not a missing file.
    if (!named && lstat(path.c_str(), &st) != 0) return true;
    std::vector<std::string> lines;
    if (!ReadSmallTextFile(named ? ResolvePath(path) : path, kTargetsMaxBytes, lines, error))
        return false;
    if (ParseMsgformTargets(lines, targets, error)) return true;
    error = path + " " + error;
    return false;
}

// An unlisted name yields the default target: JAM with an empty `where`.
MessageTarget FindMessageTarget(const MsgformTargets& targets, const std::string& base) {
    for (const auto& known : targets.bases)
        if (strcasecmp(known.first.c_str(), base.c_str()) == 0) return known.second;
    return MessageTarget{};
}
