/*
 * Forms the host's log-off entry and appends it to the caller log. AddCallerLogEntry takes the
 * path from the base name and node, has CallerLogRecords build the four texts, and writes each as
 * a fixed-size record. The first failing step ends the work, and records already written stay.
 */
#include "dropfiles/pcboard_callerlog.h"

#include <cstdio>

#include "dropfiles/pcboard_fields.h"
#include "dropfiles/pcboard_file.h"
#include "dropfiles/textdrop.h"

namespace {

constexpr size_t TextWidth = CallerLogRecordSize - 2;

std::string Record(const std::string& text) {
    // Starting from all blanks pads short text, and CR LF fills bytes 62 and 63.
    std::string record(CallerLogRecordSize, ' ');
    PutText(record, 0, TextWidth, text);
    record.replace(TextWidth, 2, "\r\n");
    return record;
}

std::string DateAndTime(const ClockTime& now) {
    char text[32];
    // Modulo 100 holds each part to two digits, so 1995 gives 95.
    std::snprintf(text, sizeof text, "%02d-%02d-%02d (%02d:%02d)", now.month % 100, now.day % 100,
                  now.year % 100, now.hour % 100, now.minute % 100);
    return text;
}

}  // namespace

std::string CallerLogPath(const std::string& base, int16_t node) {
    // Base CALLER gives CALLER2 for node 2 and stays CALLER for node 0.
    return node > 0 ? base + std::to_string(node) : base;
}

std::vector<std::string> CallerLogRecords(const std::string& doorTitle, const SessionInfoRecord& s,
                                          const ClockTime& now) {
    const std::string indent(6, ' ');
    return {
        Record(indent + "Logged off from (" + doorTitle + ")"),
        Record(indent + "Minutes Used:" + SignBlankNumber(s.MinutesUsed)),
        Record(DateAndTime(now) + " (" + std::to_string(s.Node) + ") " + TrimmedLine(s.FullName) +
               " Off Normally"),
        Record(std::string(TextWidth, '*')),
    };
}

DropFileResult AddCallerLogEntry(const std::string& doorTitle, const ClockTime& now) {
    const std::string path = CallerLogPath(SessionInfo.CallerLogBase, SessionInfo.Node);
    for (const std::string& record : CallerLogRecords(doorTitle, SessionInfo, now)) {
        int64_t length = 0;
        // Measured anew for each record, since the last write moved the end; a length of 130 gives
        // offset 128.
        FileResult step = FileLengthOf(path, length);
        // Record number length \ 64 + 1: a torn last record is overwritten.
        const int64_t at = length / static_cast<int64_t>(CallerLogRecordSize) * CallerLogRecordSize;
        if (step) step = WriteFileRange(path, at, record);
        if (!step) return DropFileFailed(step, 0);
    }
    return DropFileDone();
}
