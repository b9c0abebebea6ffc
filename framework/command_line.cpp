// The door's command line: configuration file name, LOCAL, /FD and the
// interrupt-line option.
#include <cctype>
#include <cstdlib>
#include <limits>
#include "framework/vestra.h"

namespace {

std::string UpperCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

int16_t IrqOption(const std::string& upper) {
    if (upper.find('/') == std::string::npos && upper.find('*') == std::string::npos)
        return 0;
    if (upper.find("%IRQ%") != std::string::npos) {
        const char* irq = std::getenv("IRQ");
        return ValueOf16(irq ? irq : "");
    }
    const size_t slash = upper.find('/');
    return ValueOf16(slash == std::string::npos ? upper.substr(0, 2)
                                                : upper.substr(slash + 1, 2));
}

}  // namespace

std::string JoinArguments(int argc, char** argv) {
    std::string tail;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) tail += ' ';
        tail += argv[i];
    }
    return tail;
}

int16_t ValueOf16(const std::string& text) {
    size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos) return 0;
    bool negative = false;
    if (text[i] == '-' || text[i] == '+') negative = text[i++] == '-';
    int32_t value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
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
    options.FirstWord = asTyped.substr(0, asTyped.find(' '));
    options.Local = options.Upper.find("LOCAL") != std::string::npos;
    options.Fossil = options.Upper.find("/FD") != std::string::npos;
    options.IrqNumber = IrqOption(options.Upper);
    return options;
}
