// The door's command line: configuration file name, LOCAL, /FD, the
// interrupt-line option, and the host's /DROP: and /NODE:.
#include <cctype>
#include <cstdlib>
#include <limits>
#include "framework/vestra.h"
#include "platform/text.h"

namespace {

// Expects the upper-cased tail. "DOOR.CFG /15" gives the two characters after the first slash, so
// 15; "/FD" gives "FD", which has no digits, so 0. With a '*' and no slash the tail's first two
// characters are read.
int16_t IrqOption(const std::string& upper) {
    if (upper.find('/') == std::string::npos && upper.find('*') == std::string::npos)
        return 0;
    if (upper.find("%IRQ%") != std::string::npos) {
        const char* irq = std::getenv("IRQ");
        // getenv returns null for an unset variable, which must not reach a std::string; unset
        // counts as 0.
        return ValueOf16(irq ? irq : "");
    }
    const size_t slash = upper.find('/');
    return ValueOf16(slash == std::string::npos ? upper.substr(0, 2)
                                                : upper.substr(slash + 1, 2));
}

constexpr char DropOption[] = "/DROP:";
constexpr char NodeOption[] = "/NODE:";
// The length of both option names: StartsWithOption compares this many characters and the callers
// cut the value off after them, so a new option of another length needs its own.
constexpr size_t OptionLength = 6;
constexpr size_t MaxNodeDigits = 5;

bool StartsWithOption(const std::string& word, const char* option) {
    return UpperCase(word.substr(0, OptionLength)) == option;
}

bool AllDigits(const std::string& text) {
    // Without this the loop would pass an empty text, and a bare "/NODE:" would count as valid.
    if (text.empty()) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// A node number goes into a path: digits only, so it can never name
// another directory.
bool NodeNumberValid(const std::string& node) {
    return AllDigits(node) && node.size() <= MaxNodeDigits;
}

// "/5", "/%IRQ%": the interrupt line, read and ignored on Linux.
bool IrqWord(const std::string& upper) {
    return upper.size() > 1 &&
           (std::isdigit(static_cast<unsigned char>(upper[1])) || upper.rfind("/%IRQ%", 0) == 0);
}

std::string WordProblem(const std::string& word) {
    const std::string upper = UpperCase(word);
    if (StartsWithOption(word, DropOption))
        return word.size() > OptionLength ? "" : "/DROP: needs the drop file's path";
    if (StartsWithOption(word, NodeOption))
        return NodeNumberValid(word.substr(OptionLength))
                   ? "" : "/NODE: takes the node number, 1 to 5 digits";
    if (upper == "/FD" || IrqWord(upper)) return "";
    // A lone "-" or "/" is let through, as is a plain word such as LOCAL.
    if (word.size() > 1 && (word[0] == '-' || word[0] == '/'))
        return "unknown option " + word;
    return "";
}

}  // namespace

// Host options are taken out before the rest is joined, so a slash or the letters LOCAL inside a
// drop file's path never reach the searches in ReadCommandLine. A repeated option keeps its last
// value.
CommandLineOptions ReadCommandWords(const std::vector<std::string>& words) {
    std::string drop, node, rest;
    for (const std::string& word : words) {
        if (StartsWithOption(word, DropOption)) {
            drop = word.substr(OptionLength);
        } else if (StartsWithOption(word, NodeOption)) {
            node = word.substr(OptionLength);
        } else {
            if (!rest.empty()) rest += ' ';
            rest += word;
        }
    }
    CommandLineOptions options = ReadCommandLine(rest);
    options.DropFile = drop;
    // An invalid number becomes empty here without a message; CommandLineProblem is what reports
    // it.
    options.Node = NodeNumberValid(node) ? node : "";
    return options;
}

// Returns the first problem found, or an empty string. In "/bbs/door.cfg /FD" the first word is
// taken as the file name unchecked and only "/FD" goes to WordProblem; a second path starting with
// "/" would be an unknown option.
std::string CommandLineProblem(const std::vector<std::string>& words) {
    bool configurationSeen = false;
    for (const std::string& word : words) {
        const bool hostOption =
            StartsWithOption(word, DropOption) || StartsWithOption(word, NodeOption);
        // The configuration file's name may be a path starting with "/".
        if (!hostOption && !configurationSeen && !(word.size() > 1 && word[0] == '-')) {
            configurationSeen = true;
            continue;
        }
        const std::string problem = WordProblem(word);
        if (!problem.empty()) return problem;
    }
    return "";
}

std::string JoinArguments(int argc, char** argv) {
    std::string tail;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) tail += ' ';
        tail += argv[i];
    }
    return tail;
}

// Reads leading spaces, one sign and then digits up to the first other character: "12A" gives 12,
// no digits give 0, and "-70000" is held at -32768.
int16_t ValueOf16(const std::string& text) {
    size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos) return 0;
    bool negative = false;
    if (text[i] == '-' || text[i] == '+') negative = text[i++] == '-';
    int32_t value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        // Stops before int32_t can overflow; a value this large is beyond the 16-bit range
        // already, so the digits left unread cannot change the result.
        if (value > 99999) break;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
    if (value < std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
    return static_cast<int16_t>(value);
}

CommandLineOptions ReadCommandLine(const std::string& tail) {
    CommandLineOptions options;
    const size_t start = tail.find_first_not_of(' ');
    const std::string asTyped = start == std::string::npos ? "" : tail.substr(start);
    options.Upper = UpperCase(asTyped);
    // Cut from the text as typed, not from Upper, because file names on Linux are case-sensitive.
    // Leading spaces are gone by now, so it is empty only for a blank tail.
    options.FirstWord = asTyped.substr(0, asTyped.find(' '));
    options.Local = options.Upper.find("LOCAL") != std::string::npos;
    options.Fossil = options.Upper.find("/FD") != std::string::npos;
    options.IrqNumber = IrqOption(options.Upper);
    return options;
}
