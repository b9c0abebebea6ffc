// One pass over REMIND.DAT. The file is read under the door's lock, the due
// reminders are posted with no lock held (a caller's save waits for no
// posting program), and the dated ones that were posted are then dropped
// from the file as it is by then, under the lock again, with one rename.
#include <cstring>
#include "poster/norvxmsg.h"

namespace {

std::string ReadFailure(ReminderFileStatus status, int error) {
    if (status == ReminderFileStatus::CutShort) return "REMIND.DAT ends inside a record";
    return std::string("REMIND.DAT could not be read: ") + std::strerror(error);
}

}  // namespace

PassResult RunPostingPass(const PassOptions& options) {
    PassResult result;
    std::vector<ReminderRecord> records;
    int error = 0;
    const ReminderFileStatus read = ReadReminderFile(records, error);
    if (read == ReminderFileStatus::Missing) return result;
    if (read == ReminderFileStatus::Failed) {
        result.Error = ReadFailure(read, error);
        return result;
    }

    std::vector<ReminderRecord> used;
    for (const ReminderRecord& record : records) {
        const DueKind due = DueWithin(ListItemOf(record.Date), options.Window);
        if (due == DueKind::NotDue) continue;
        const PostOutcome outcome = PostReminder(record, options, result.Error);
        if (outcome == PostOutcome::Posted) {
            ++result.Posted;
            if (due == DueKind::Dated) used.push_back(record);
        } else {
            ++result.NotPosted;
        }
        // Stopped: what was posted so far is still dropped from the file.
        if (outcome == PostOutcome::Stopped) {
            result.Stopped = true;
            break;
        }
        if (!result.Error.empty()) return result;
    }
    // The whole records before a cut were posted; the file stays as it was.
    if (read == ReminderFileStatus::CutShort) {
        result.Error = ReadFailure(read, 0);
        return result;
    }
    const ReminderFileStatus replaced = DeleteReminders(used, error);
    if (replaced == ReminderFileStatus::CutShort) result.Error = ReadFailure(replaced, 0);
    if (replaced == ReminderFileStatus::Failed)
        result.Error = std::string("REMIND.DAT could not be replaced: ") + std::strerror(error);
    return result;
}
