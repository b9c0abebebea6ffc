/*
 * Translates the 128-byte PCBOARD.SYS record to and from the session record. DecodePcboardSys
 * fills the session, and PutPcboardSys later changes only certain fields of the kept bytes, so the
 * rest goes back as it was read. Where a field already means what the session says, its bytes are
 * mostly left alone, even if the host spelled the value differently. FreshPcboardSys instead
 * starts from blanks and needs no kept record.
 */
#include "dropfiles/pcboard_sys.h"

#include "dropfiles/pcboard_fields.h"
#include "dropfiles/textdrop.h"
#include "platform/text.h"

namespace {

namespace At {
// Zero-based byte offsets; the widths stand at the calls. PortSpeed at 13 takes 5 bytes, so
// ConnectSpeed follows at 18.
constexpr size_t LocalDisplay = 0, PrinterOn = 2, PageBellOn = 4, CallerAlarmOn = 6;
constexpr size_t AfterCallAction = 8, ErrorCorrected = 9, Graphics = 11, NodeChat = 12;
constexpr size_t PortSpeed = 13, ConnectSpeed = 18, UserRecord = 23, FirstName = 25;
constexpr size_t Password = 40, LogonMinute = 52, MinutesUsed = 54, LogonTime = 56;
constexpr size_t TimeAllowed = 61, KilobytesAllowed = 63, Conference = 65;
constexpr size_t LanguageExt = 80, FullName = 84, MinutesLeft = 109, Node = 111, ComPort = 125;
}  // namespace At

// PCBOARD.SYS holds a truth value as "-1" or " 0".
bool MinusOneFlag(const std::string& record, size_t offset) {
    // Anything but "-1" counts as false, including "0 " and blanks.
    return FieldText(record, offset, 2) == "-1";
}

std::string MinusOneText(bool flag) { return flag ? "-1" : " 0"; }

std::string FirstOrBlank(const std::string& text) { return text.empty() ? " " : text.substr(0, 1); }

void PutToggle(std::string& record, size_t offset, bool flag) {
    if (MinusOneFlag(record, offset) == flag) return;  // the host's own form stays
    PutText(record, offset, 2, MinusOneText(flag));
}

void PutToggles(std::string& record, const SessionInfoRecord& s) {
    PutToggle(record, At::LocalDisplay, s.LocalDisplay);
    PutToggle(record, At::PrinterOn, s.PrinterOn);
    PutToggle(record, At::PageBellOn, s.PageBellOn);
    PutToggle(record, At::CallerAlarmOn, s.CallerAlarmOn);
    PutTextKeepingForm(record, At::AfterCallAction, 1, FirstOrBlank(s.AfterCallAction));
}

// A byte that is not a digit gives port 0.
int16_t DigitValue(char c) { return c >= '0' && c <= '9' ? static_cast<int16_t>(c - '0') : 0; }

}  // namespace

void DecodePcboardSys(const std::string& r, int16_t kind, SessionInfoRecord& s) {
    s.PortSpeed = FieldTrimmed(r, At::PortSpeed, 5);
    s.ConnectSpeed = UpperCase(FieldTrimmed(r, At::ConnectSpeed, 5));
    s.LocalDisplay = MinusOneFlag(r, At::LocalDisplay);
    s.PrinterOn = MinusOneFlag(r, At::PrinterOn);
    s.PageBellOn = MinusOneFlag(r, At::PageBellOn);
    s.CallerAlarmOn = MinusOneFlag(r, At::CallerAlarmOn);
    s.AfterCallAction = FieldText(r, At::AfterCallAction, 1);
    s.ErrorCorrected = MinusOneFlag(r, At::ErrorCorrected);
    // Only a capital Y means colour; every other byte becomes "N" in the session.
    const bool color = r[At::Graphics] == 'Y';
    s.GraphicsText.assign(1, color ? 'Y' : 'N');  // assign(): g++ 12 warns falsely on = "Y"
    s.ColorWanted = color;
    s.NodeChatFlag = FieldText(r, At::NodeChat, 1);
    s.UserRecord = FieldInt16(r, At::UserRecord);
    s.FirstName = FieldTrimmed(r, At::FirstName, 15);
    s.LogonMinute = FieldInt16(r, At::LogonMinute);
    s.LogonTime = FieldText(r, At::LogonTime, 5);
    s.TimeAllowed = FieldInt16(r, At::TimeAllowed);
    // The field counts kilobytes: 100 becomes 102400. Even the largest, 32767, gives 33553408 and
    // fits an int32.
    s.DownloadBytesAllowed = int32_t{FieldInt16(r, At::KilobytesAllowed)} * 1024;
    s.Conference = FieldText(r, At::Conference, 1);
    // The write-back fills this same field from MinutesLeft, which is not set here, so
    // MinutesAtEntry keeps the value the caller came in with.
    s.MinutesAtEntry = FieldInt16(r, At::MinutesLeft);
    s.Node = FieldByte(r, At::Node);
    s.ComPort = DigitValue(r[At::ComPort]);
    // Kind 2 stops here, so the password, minutes used, language and full name in the session stay
    // untouched.
    if (kind != 1) return;
    s.Password = FieldTrimmed(r, At::Password, 12);
    s.MinutesUsed = FieldInt16(r, At::MinutesUsed);
    s.LanguageExt = FieldText(r, At::LanguageExt, 4);
    s.FullName = FieldTrimmed(r, At::FullName, 25);
}

void HoldLogonMinute(SessionInfoRecord& s, int16_t nowMinute) {
    // 1439 (23:59) is kept, while 1440 is replaced.
    if (s.LogonMinute < 0 || s.LogonMinute >= 24 * 60) s.LogonMinute = nowMinute;
}

int16_t PutPcboardSys(std::string& r, int16_t kind, const SessionInfoRecord& s) {
    PutToggles(r, s);
    const bool colorNow = !s.GraphicsText.empty() && s.GraphicsText[0] == 'Y';
    // Written only when colour changes between on and off. A byte other than Y that was read as
    // "N" therefore survives while colour stays off.
    if (colorNow != (r[At::Graphics] == 'Y')) PutText(r, At::Graphics, 1, FirstOrBlank(s.GraphicsText));
    PutTextKeepingForm(r, At::NodeChat, 1, FirstOrBlank(s.NodeChatFlag));
    if (!PutInt16(r, At::MinutesUsed, s.MinutesUsed)) return FieldOverflow;
    // Whole kilobytes only: 102399 bytes go back as 99. This is the one check here that can fail,
    // since the two minute values are int16 already; 33554432 bytes make 32768 and overflow.
    if (!PutInt16(r, At::KilobytesAllowed, s.DownloadBytesAllowed / 1024)) return FieldOverflow;
    if (!PutInt16(r, At::MinutesLeft, s.MinutesLeft)) return FieldOverflow;
    // Kind 2 never decoded this field, so writing it would replace the host's value with whatever
    // the session holds.
    if (kind == 1 && FieldText(r, At::LanguageExt, 4) != s.LanguageExt)
        PutText(r, At::LanguageExt, 4, TrimmedLine(s.LanguageExt));
    return 0;
}

std::string FreshPcboardSys(const SessionInfoRecord& s) {
    // Starting from blanks wipes the caller's name, password and times from the record.
    std::string record(PcboardSysSize, ' ');
    PutText(record, At::LocalDisplay, 2, MinusOneText(s.LocalDisplay));
    PutText(record, At::PrinterOn, 2, MinusOneText(s.PrinterOn));
    PutText(record, At::PageBellOn, 2, MinusOneText(s.PageBellOn));
    PutText(record, At::CallerAlarmOn, 2, MinusOneText(s.CallerAlarmOn));
    PutText(record, At::AfterCallAction, 1, FirstOrBlank(s.AfterCallAction));
    return record;
}
