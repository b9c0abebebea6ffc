/*
 * Turns a reminder into the parts of a JAM message: the text and a header with its subfields.
 * Every date and the zone subfield rest on the same UTC offset, so they agree. Number, text offset
 * and length are left to the writer.
 */
#include "msgform/reminder_message.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Cuts data beyond `limit` bytes without an error.
JamSubfield Field(uint16_t loId, std::string data, size_t limit) {
    if (data.size() > limit) data.resize(limit);
    JamSubfield f;
    f.loId = loId;
    f.data = std::move(data);
    return f;
}

// The offset in force at `when`, daylight saving included.
long UtcOffsetSeconds(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    return local.tm_gmtoff;
}

// "+0100", "-0500": the zone the local times are in.
std::string TimeZone(std::time_t when) {
    long offset = UtcOffsetSeconds(when);
    char sign = offset < 0 ? '-' : '+';
    long minutes = std::labs(offset) / 60;
    char buffer[8];
    // An offset of -12600 seconds is 210 minutes and gives "-0330".
    std::snprintf(buffer, sizeof buffer, "%c%02ld%02ld", sign, minutes / 60 % 100, minutes % 60);
    return buffer;
}

}  // namespace

std::string JamText(const std::vector<std::string>& letterLines) {
    std::string text;
    // Each line ends in a bare carriage return, the last one too.
    for (const std::string& line : letterLines) text += line + '\r';
    return text;
}

uint32_t JamLocalTime(std::time_t when) {
    // At one hour east of UTC, 1000 becomes 4600.
    return uint32_t(int64_t(when) + UtcOffsetSeconds(when));
}

JamMessageHeader ReminderHeader(const std::string& receiver, bool isPrivate, std::time_t when,
                                const std::string& msgId) {
    JamMessageHeader h;
    h.dateWritten = JamLocalTime(when);
    h.dateProcessed = h.dateWritten;  // nothing else will process a local message
    h.attribute = kJamMsgLocal | kJamMsgTypeLocal | (isPrivate ? kJamMsgPrivate : 0);
    h.subfields = {
        Field(kJamSenderName, kReminderSender, kJamNameMax),
        Field(kJamReceiverName, receiver, kJamNameMax),
        Field(kJamSubject, kReminderSubject, kJamNameMax),
        Field(kJamPid, kReminderPid, kJamPidMax),
        Field(kJamKludge, kReminderCharset, 255),
        Field(kJamTimeZone, TimeZone(when), 5),
    };
    if (!msgId.empty()) {
        h.subfields.push_back(Field(kJamMsgId, msgId, kJamMsgIdMax));
        // The repeat search compares this CRC before it reads any subfields, so it must go in
        // together with the id.
        h.msgIdCrc = JamCrc32(msgId);
    }
    return h;
}
