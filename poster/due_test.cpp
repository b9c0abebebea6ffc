// Whether a date line falls due today. The door stores month-day-year or
// day.month.year by its DateStyle, and the style may have changed since, so
// every line is judged by its own form.
#include "poster/norvxmsg.h"

namespace {

constexpr size_t DayLength = 2;

DueKind DashedDue(const std::string& line, const std::string& today) {
    if (line == today) return DueKind::Dated;
    const size_t dash = line.find('-');
    if (line.compare(0, dash, "ALL") == 0 &&
        line.compare(dash + 1, DayLength, today, 3, DayLength) == 0)
        return DueKind::Monthly;
    return DueKind::NotDue;
}

DueKind DottedDue(const std::string& line, const std::string& today) {
    const std::string day = today.substr(3, DayLength);
    if (line == day + "." + today.substr(0, 2) + "." + today.substr(6)) return DueKind::Dated;
    const size_t dot = line.find('.');
    const size_t next = line.find('.', dot + 1);
    const std::string month = line.substr(dot + 1, next == std::string::npos ? next : next - dot - 1);
    if (line.compare(0, dot, day) == 0 && month == "ALL") return DueKind::Monthly;
    return DueKind::NotDue;
}

}  // namespace

DueKind DueToday(const std::string& dateItem, const std::string& today) {
    if (today.size() < 10) return DueKind::NotDue;
    if (dateItem.find('-') != std::string::npos) return DashedDue(dateItem, today);
    if (dateItem.find('.') != std::string::npos) return DottedDue(dateItem, today);
    return DueKind::NotDue;
}
