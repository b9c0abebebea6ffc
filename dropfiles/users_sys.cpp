/*
 * Converts between the fixed-offset USERS.SYS record and the session's values. The record's size
 * is settled first, from the version word and the file's length, and decoding then goes by the
 * size of the string it gets. Writing patches the record that was read instead of building a new
 * one, so bytes without a session value go back as they came.
 */
#include "dropfiles/users_sys.h"

#include <cstdio>

#include "dropfiles/pcboard_days.h"
#include "dropfiles/pcboard_fields.h"

namespace {

namespace At {
// Byte offsets from 0. AliasFlag is the first byte past the 258-byte layout, and Alias at 259 with
// its 26 bytes ends exactly at 285, so both may be touched only in a long record.
constexpr size_t Version = 0, Updated = 39, FullName = 40, City = 66, Password = 91;
constexpr size_t DataPhone = 104, VoicePhone = 118, LastDay = 132, LastTime = 134;
constexpr size_t ExpertMode = 140, Protocol = 141, SecurityLevel = 145, TimesOn = 147;
constexpr size_t PageLength = 149, Uploads = 150, Downloads = 152, Comment = 158;
constexpr size_t MinutesToday = 220, ExpirationDay = 222, MessagesLeft = 254;
constexpr size_t AliasFlag = 258, Alias = 259;
}  // namespace At

// Gives exactly the six bytes of the LastTime field, 134 up to ExpertMode at 140. The remainders
// keep each part to two digits.
std::string TimeAndBlank(const ClockTime& now) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d ", now.hour % 100, now.minute % 100);
    return text;
}

// Needs the long record; both callers check the size before they ask.
bool AliasFlagOff(const std::string& record) { return record[At::AliasFlag] == '0'; }

}  // namespace

size_t UsersSysRecordSize(int16_t version, size_t fileLength) {
    if (fileLength < UsersSysShortSize) return 0;
    // Both conditions count: version 1500 with 270 bytes gives 258, and so does an older version
    // with 285.
    if (version >= UsersSysLongFromVersion && fileLength >= UsersSysLongSize) return UsersSysLongSize;
    return UsersSysShortSize;
}

void DecodeUsersSys(const std::string& r, SessionInfoRecord& s) {
    s.UsersSysVersion = FieldInt16(r, At::Version);
    s.FullName = FieldTrimmed(r, At::FullName, 26);
    s.City = FieldTrimmed(r, At::City, 25);
    s.Password = FieldTrimmed(r, At::Password, 13);
    s.DataPhone = FieldTrimmed(r, At::DataPhone, 14);
    s.VoicePhone = FieldTrimmed(r, At::VoicePhone, 14);
    s.ExpertMode.assign(1, FieldByte(r, At::ExpertMode) == 1 ? 'Y' : 'N');  // assign(): g++ 12 warns falsely on = "Y"
    s.Protocol = FieldText(r, At::Protocol, 1);
    s.SecurityLevel = FieldInt16(r, At::SecurityLevel);
    s.TimesOn = FieldInt16(r, At::TimesOn);
    s.PageLength = FieldByte(r, At::PageLength);
    s.Uploads = FieldInt16(r, At::Uploads);
    s.Downloads = FieldInt16(r, At::Downloads);
    s.Comment = FieldTrimmed(r, At::Comment, 31);
    s.MinutesToday = FieldInt16(r, At::MinutesToday);
    s.MessagesLeft = FieldInt32(r, At::MessagesLeft);
    // A short record leaves AliasName as it was; a long one with the flag off empties it.
    if (r.size() < UsersSysLongSize) return;
    s.AliasName = AliasFlagOff(r) ? std::string() : FieldTrimmed(r, At::Alias, 26);
}

// An overflow returns at once, with the fields before it already changed in `r`. The caller
// therefore passes a copy and writes it only on 0.
int16_t PutUsersSys(std::string& r, const SessionInfoRecord& s, const UsersSysUpdate& u) {
    const bool loggingOff = s.LoggingOff;
    r[At::Updated] = 1;
    PutText(r, At::LastTime, 6, TimeAndBlank(u.now));
    PutTextKeepingForm(r, At::Protocol, 1, s.Protocol.empty() ? " " : s.Protocol.substr(0, 1));
    if (!PutInt16(r, At::SecurityLevel, s.SecurityLevel)) return FieldOverflow;
    if (!PutByte(r, At::PageLength, s.PageLength)) return FieldOverflow;
    if (!PutInt16(r, At::Uploads, s.Uploads)) return FieldOverflow;
    if (!PutInt16(r, At::Downloads, s.Downloads)) return FieldOverflow;
    // The sum is made in 32 bits so that an excess reaches the range check without wrapping: 32000
    // + 1000 = 33000 is reported as an overflow. The minutes used count only at log-off.
    const int32_t today = int32_t{s.MinutesToday} + u.timeAdjust + (loggingOff ? s.MinutesUsed : 0);
    if (!PutInt16(r, At::MinutesToday, today)) return FieldOverflow;
    // The last day changes only at log-off, whereas the last time above is set by each write.
    if (loggingOff) PutLow16(r, At::LastDay, PcbDayNumber(u.now.year, u.now.month, u.now.day));
    PutLow16(r, At::ExpirationDay, PcbDayNumberOfYymmdd(s.ExpirationDate));
    // With the flag "0" the bytes after it were never an alias: they stay.
    if (r.size() < UsersSysLongSize || (AliasFlagOff(r) && s.AliasName.empty())) return 0;
    PutTextKeepingForm(r, At::Alias, 26, s.AliasName);
    return 0;
}
