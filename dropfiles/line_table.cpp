/*
 * Reads a text drop file and spreads its lines over SessionInfo as a table directs.
 * ReadTextDropFile asks LastLineOf how far to read, then hands the lines to TakeDropLines, which
 * applies the rows one at a time. A failed read leaves the table unwalked, so no row touches the
 * record.
 */
#include "dropfiles/line_table.h"

#include <algorithm>

namespace {

void TakeDropLine(const DropLine& row, const std::string& value, DropFileState& state) {
    SessionInfoRecord& s = SessionInfo;
    // Only the member pointer that fits row.as is set; the others are null and must not be
    // followed.
    switch (row.as) {
    case LineAs::Text: s.*row.text = value; break;
    case LineAs::Number16: s.*row.small = NumberOf16(value); break;
    case LineAs::Number32: s.*row.large = NumberOf32(value); break;
    case LineAs::YesFlag: s.*row.flag = YesFlag(value); break;
    case LineAs::Rule: row.rule(value, state); break;
    }
}

}  // namespace

int LastLineOf(const TextDropFormat& format) {
    int last = 0;
    for (const DropLine& row : format.table) last = std::max(last, row.line);
    return last;
}

void TakeDropLines(std::span<const DropLine> table, const DropFileLines& lines,
                   DropFileState& state) {
    for (const DropLine& row : table) TakeDropLine(row, lines[row.line], state);
}

DropFileResult ReadTextDropFile(const TextDropFormat& format, const std::string& path,
                                DropFileState& state, DropFileLines& lines) {
    const DropFileResult read =
        ReadDropFileLines(path, LastLineOf(format), format.trim, format.location, lines);
    if (read.Ok()) TakeDropLines(format.table, lines, state);
    return read;
}
