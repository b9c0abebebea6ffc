/*
 * Reads a source file into entry records, stopping at the first line that fails a check, and words
 * the outcome for the user. Each line goes through the parser of a single entry, whose status is
 * mapped to the wider one used here. The entry number travels in the result, so the message can
 * point at the refused entry.
 */
#include "language/lng_source.h"

#include <cstring>

#include "platform/files.h"

namespace {

SourceStatus FromLineStatus(EntryLineStatus status) {
    switch (status) {
    case EntryLineStatus::Ok: return SourceStatus::Ok;
    case EntryLineStatus::NoClosingPair: return SourceStatus::NoClosingPair;
    case EntryLineStatus::BadMaxLength: return SourceStatus::BadMaxLength;
    }
    return SourceStatus::NoClosingPair;
}

}  // namespace

SourceResult ReadSource(const std::string& sourceName,
                        std::vector<EntryRecord>& entries) {
    // After a refusal the list holds the entries before the refused one, so use it only when the
    // status is Ok.
    entries.clear();
    std::vector<std::string> lines;
    if (!ReadTextLines(sourceName, lines)) return {SourceStatus::CannotOpen, 0};
    int number = 0;
    for (const std::string& line : lines) {
        if (IsCommentLine(line)) continue;
        // Counted after comments are skipped: for a comment, an entry, an empty line and a bad
        // entry, the bad one is number 2.
        ++number;
        EntryRecord entry{};
        const SourceStatus status = FromLineStatus(ReadEntryLine(line, entry));
        if (status != SourceStatus::Ok) return {status, number};
        // Trailing spaces count too: "Enter a date " has 13 characters and is refused with a
        // maximum of 12.
        if (entry.TextLength > entry.MaxLength) return {SourceStatus::TextTooLong, number};
        entries.push_back(entry);
    }
    return {};
}

std::string DescribeSourceResult(const std::string& sourceName,
                                 const SourceResult& result) {
    const std::string entry =
        sourceName + ": entry " + std::to_string(result.EntryNumber) + ": ";
    switch (result.Status) {
    case SourceStatus::Ok: return sourceName + ": ok";
    case SourceStatus::CannotOpen: return "Unable to open file \"" + sourceName + "\"";
    case SourceStatus::TextTooLong: return entry + "text longer than its maximum length";
    case SourceStatus::BadMaxLength:
        return entry + "maximum length is not a number from 0 to 127";
    case SourceStatus::NoClosingPair:
        return entry + "no closing \", after the text";
    case SourceStatus::WriteFailed:
        // ReadSource does not return this status or the next; they are worded here for callers
        // that keep a work file.
        return sourceName + ": cannot write the work file: " + std::strerror(result.Error);
    case SourceStatus::WorkFileInUse: return sourceName + ": the work file is in use";
    }
    return entry + "refused";
}
