// A text drop file as a table: each row names a line, the SessionInfo
// field it fills and how the line is converted. A reader walks its table
// in order; a line whose meaning reaches past one field has a rule.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "dropfiles/dropfile.h"
#include "dropfiles/session.h"
#include "dropfiles/textdrop.h"

enum class LineAs { Text, Number16, Number32, YesFlag, Rule };

using LineRule = void (*)(const std::string& value, DropFileState& state);

struct DropLine {
    int line;
    LineAs as;
    std::string SessionInfoRecord::*text = nullptr;
    int16_t SessionInfoRecord::*small = nullptr;
    int32_t SessionInfoRecord::*large = nullptr;
    bool SessionInfoRecord::*flag = nullptr;
    LineRule rule = nullptr;
};

// The line as it stands.
constexpr DropLine Text(int line, std::string SessionInfoRecord::*field) {
    return {line, LineAs::Text, field};
}
// The leading number, held at the field's limits (NumberOf16/32).
constexpr DropLine Number(int line, int16_t SessionInfoRecord::*field) {
    return {line, LineAs::Number16, nullptr, field};
}
constexpr DropLine Number(int line, int32_t SessionInfoRecord::*field) {
    return {line, LineAs::Number32, nullptr, nullptr, field};
}
// True for "Y", false for anything else.
constexpr DropLine Yes(int line, bool SessionInfoRecord::*field) {
    return {line, LineAs::YesFlag, nullptr, nullptr, nullptr, field};
}
constexpr DropLine Rule(int line, LineRule rule) {
    return {line, LineAs::Rule, nullptr, nullptr, nullptr, nullptr, rule};
}

struct TextDropFormat {
    int16_t location;  // the reader's location code for the error report
    bool trim;         // lines taken without their outer blanks
    std::span<const DropLine> table;
};

// The highest line the format's table names.
int LastLineOf(const TextDropFormat& format);

// Each row of `table`, in order, applied to its line of `lines`.
void TakeDropLines(std::span<const DropLine> table, const DropFileLines& lines,
                   DropFileState& state);

// Reads `path` up to the format's last line into `lines` and walks the table.
DropFileResult ReadTextDropFile(const TextDropFormat& format, const std::string& path,
                                DropFileState& state, DropFileLines& lines);
