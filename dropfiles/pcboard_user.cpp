/*
 * Locates, decodes and updates one caller's 400-byte record of the user file. PcboardUserOffset
 * turns the record number into a file position, DecodePcboardUser fills the session from the bytes
 * read there, and PutPcboardUser puts changed values into a copy of those bytes. Bytes of fields
 * that it does not handle stay as they were. Dates are stored as YYMMDD, but the last call date is
 * held as MM-DD-YY in the session, so it is converted both ways.
 */
#include "dropfiles/pcboard_user.h"

#include "dropfiles/pcboard_fields.h"

namespace {

namespace At {
constexpr size_t City = 25, DataPhone = 61, VoicePhone = 74, LastCall = 87;
constexpr size_t ExpertMode = 98, Protocol = 99, LastScan = 101, SecurityLevel = 107;
constexpr size_t TimesOn = 108, PageLength = 110, Uploads = 111, Downloads = 113;
constexpr size_t Comment = 123, MinutesToday = 183, Expiration = 185;
}  // namespace At

// MID$: what there is of `count` characters from the 1-based `from`.
std::string Mid(const std::string& text, size_t from, size_t count) {
    // A start past the end gives an empty string, where substr alone would throw.
    return from - 1 < text.size() ? text.substr(from - 1, count) : std::string();
}

std::string FirstOrBlank(const std::string& text) { return text.empty() ? " " : text.substr(0, 1); }

}  // namespace

int64_t PcboardUserOffset(int16_t number) {
    // Record 1 starts at 0 and record 3 at 800.
    return number < 1 ? -1 : (int64_t{number} - 1) * int64_t{PcboardUserSize};
}

std::string LastCallDateFromYymmdd(const std::string& stored) {
    // "940315" becomes "03-15-94"; an empty text becomes "--".
    return Mid(stored, 3, 2) + "-" + Mid(stored, 5, 2) + "-" + Mid(stored, 1, 2);
}

std::string YymmddFromLastCallDate(const std::string& date) {
    // Picks the digits by position and skips the dashes: "03-15-94" gives "940315".
    return Mid(date, 7, 2) + Mid(date, 1, 2) + Mid(date, 4, 2);
}

void DecodePcboardUser(const std::string& r, int16_t kind, SessionInfoRecord& s) {
    // A blank field trims to an empty text and so reads as "--". PutPcboardUser compares in the
    // same form, which leaves a blank date blank.
    s.LastCallDate = LastCallDateFromYymmdd(FieldTrimmed(r, At::LastCall, 6));
    s.LastScanDate = FieldText(r, At::LastScan, 6);
    s.ExpirationDate = FieldText(r, At::Expiration, 6);
    if (kind != 1) return;
    s.City = FieldTrimmed(r, At::City, 24);
    s.DataPhone = FieldTrimmed(r, At::DataPhone, 13);
    s.VoicePhone = FieldTrimmed(r, At::VoicePhone, 13);
    s.ExpertMode = FieldText(r, At::ExpertMode, 1);
    s.Protocol = FieldText(r, At::Protocol, 1);
    s.SecurityLevel = FieldByte(r, At::SecurityLevel);
    s.TimesOn = FieldInt16(r, At::TimesOn);
    s.PageLength = FieldByte(r, At::PageLength);
    s.Uploads = FieldInt16(r, At::Uploads);
    s.Downloads = FieldInt16(r, At::Downloads);
    s.Comment = FieldText(r, At::Comment, 30);
    s.MinutesToday = FieldInt16(r, At::MinutesToday);
}

// Fields are changed one after another, so after an overflow the earlier ones are already altered
// and the record must be dropped. MinutesToday is read but not put back.
int16_t PutPcboardUser(std::string& r, const SessionInfoRecord& s) {
    PutTextKeepingForm(r, At::City, 24, s.City);
    PutTextKeepingForm(r, At::DataPhone, 13, s.DataPhone);
    PutTextKeepingForm(r, At::VoicePhone, 13, s.VoicePhone);
    PutTextKeepingForm(r, At::ExpertMode, 1, FirstOrBlank(s.ExpertMode));
    PutTextKeepingForm(r, At::Protocol, 1, FirstOrBlank(s.Protocol));
    PutTextKeepingForm(r, At::LastScan, 6, s.LastScanDate);
    // One unsigned byte, so levels from 0 to 255 fit and 256 is an overflow.
    if (!PutByte(r, At::SecurityLevel, s.SecurityLevel)) return FieldOverflow;
    // TimesOn is an int16 in the session and always fits, so the result needs no check.
    PutInt16(r, At::TimesOn, s.TimesOn);
    if (!PutByte(r, At::PageLength, s.PageLength)) return FieldOverflow;
    if (!PutInt16(r, At::Uploads, s.Uploads)) return FieldOverflow;
    if (!PutInt16(r, At::Downloads, s.Downloads)) return FieldOverflow;
    PutTextKeepingForm(r, At::Comment, 30, s.Comment);
    PutTextKeepingForm(r, At::Expiration, 6, s.ExpirationDate);
    // A date that reads as the session's goes back in the host's own form.
    if (LastCallDateFromYymmdd(FieldTrimmed(r, At::LastCall, 6)) != s.LastCallDate)
        PutText(r, At::LastCall, 6, YymmddFromLastCallDate(s.LastCallDate));
    return 0;
}
