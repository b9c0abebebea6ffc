// NORVXMSG's command line: a nightly event gives none; a sysop may set the
// posting time-out or post an older backlog once.
#include <cstdio>
#include <cstdlib>

#include "platform/version.h"
#include "poster/norvxmsg.h"

namespace {

// One day in seconds; the usage error for --timeout spells out the same limit.
constexpr long LongestTimeout = 86400;

const char* const Usage =
    "usage: norvxmsg [--timeout SECONDS] [--since MM-DD-YYYY] | --list\n"
    "Posts the reminders of REMIND.DAT that are due, in the current directory.\n"
    "  --timeout SECONDS   longest wait for one MSGFORM (default 120)\n"
    "  --since MM-DD-YYYY  also post the dated reminders from that day on, once\n"
    "  --list              show what the next pass would post, what was refused\n"
    "                      for good and what can never fall due; post nothing\n"
    "  --help, --version\n"
    "Exit status: 0 all due posted, 1 something not posted, 2 usage, configuration\n"
    "or a damaged journal.\n";

// Takes digits alone, so a sign, a blank or a unit is refused, and `seconds` keeps its old value
// unless the whole check passes.
bool Seconds(const std::string& text, int& seconds) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    // Six digits cannot overflow strtol. Leading zeros count towards them: "000120" is 120, while
    // "0000120" is refused.
    if (text.size() > 6) return false;
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value < 1 || value > LongestTimeout) return false;
    seconds = int(value);
    return true;
}

// "--name VALUE" or "--name=VALUE"; `i` moves past what was used.
bool ValueOf(const std::vector<std::string>& args, size_t& i, const std::string& name,
             std::string& value) {
    const std::string& arg = args[i];
    if (arg == name) {
        if (i + 1 >= args.size()) return false;
        // The next word is taken whatever it looks like: in "--timeout --list" the value is
        // "--list", which the number check then refuses.
        value = args[++i];
        return true;
    }
    // "--timeout=90" gives "90". "--timeout=" gives an empty value, which counts as found here and
    // is left for the caller's own check to refuse.
    if (arg.compare(0, name.size() + 1, name + "=") == 0) {
        value = arg.substr(name.size() + 1);
        return true;
    }
    return false;
}

}  // namespace

// Reads the words from left to right and stops at the first that asks for help or the version, or
// is wrong, so `parsed` may be half filled unless the outcome is Run. A repeated option overwrites
// its earlier value.
ArgumentsOutcome ParsePosterArguments(const std::vector<std::string>& args,
                                      PosterArguments& parsed, std::string& message) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string value;
        if (arg == "--help" || arg == "-h") {
            message = Usage;
            return ArgumentsOutcome::Help;
        }
        if (arg == "--version") {
            message = std::string("norvxmsg (Norvex) ") + NorvexPackageVersion + "\n";
            return ArgumentsOutcome::Help;
        }
        if (arg == "--list") {
            parsed.List = true;
        } else if (arg.compare(0, 9, "--timeout") == 0) {
            // The branch tests only the prefix, so "--timeoutx" lands here too; ValueOf rejects
            // it, and the sysop gets the message about --timeout instead of "unknown argument".
            if (!ValueOf(args, i, "--timeout", value) || !Seconds(value, parsed.TimeoutSeconds)) {
                message = "--timeout wants a number of seconds from 1 to 86400\n" + std::string(Usage);
                return ArgumentsOutcome::Bad;
            }
        } else if (arg.compare(0, 7, "--since") == 0) {
            if (!ValueOf(args, i, "--since", value) || !DayNumberOf(value, parsed.SinceDay)) {
                message = "--since wants a date as MM-DD-YYYY\n" + std::string(Usage);
                return ArgumentsOutcome::Bad;
            }
            // Set only once the date has been read, so Since never stands without a valid
            // SinceDay.
            parsed.Since = true;
        } else {
            message = "unknown argument " + arg + "\n" + Usage;
            return ArgumentsOutcome::Bad;
        }
    }
    // Checked after the loop, so the order of the two options does not matter.
    if (parsed.List && parsed.Since) {
        message = "--list and --since do not go together\n" + std::string(Usage);
        return ArgumentsOutcome::Bad;
    }
    return ArgumentsOutcome::Run;
}
