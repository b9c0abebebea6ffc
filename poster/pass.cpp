// One pass over REMIND.DAT. The file is read under the door's lock, the due
// reminders are posted with no lock held (a caller's save waits for no
// posting program), and the dated ones that were posted are then dropped
// from the file as it is by then, under the lock again, with one rename.
#include <cerrno>
#include <cstring>
#include <new>
#include "poster/norvxmsg.h"

namespace {

std::string ReadFailure(ReminderFileStatus status, int error) {
    if (status == ReminderFileStatus::CutShort) return "REMIND.DAT ends inside a record";
    return std::string("REMIND.DAT could not be read: ") + std::strerror(error);
}

}  // namespace

namespace {

PassResult Pass(const PassOptions& options) {
    PassResult result;
    ReminderSnapshot snapshot;
    int error = 0;
    // A cut is found at the end, after the whole records before it.
    const ReminderFileStatus read = OpenReminderSnapshot(snapshot, error, false);
    if (read == ReminderFileStatus::Missing) return result;
    if (read == ReminderFileStatus::Failed) {
        result.Error = ReadFailure(read, error);
        return result;
    }

    std::vector<ReminderKey> used;
    ReminderRecord record;
    while (NextReminder(snapshot, record, error)) {
        const DueKind due = DueWithin(ListItemOf(record.Date), options.Window);
        if (due == DueKind::NotDue) continue;
        const PostOutcome outcome = PostReminder(record, options, result.Error);
        if (outcome == PostOutcome::Posted) {
            ++result.Posted;
            if (due == DueKind::Dated) used.push_back(KeyOf(record));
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
    if (error != 0) {
        result.Error = error == EBADMSG ? ReadFailure(ReminderFileStatus::CutShort, 0)
                                        : ReadFailure(ReminderFileStatus::Failed, error);
        return result;
    }
    const ReminderFileStatus replaced = DeleteReminders(used, error);
    if (replaced == ReminderFileStatus::CutShort) result.Error = ReadFailure(replaced, 0);
    if (replaced == ReminderFileStatus::Failed)
        result.Error = std::string("REMIND.DAT could not be replaced: ") + std::strerror(error);
    return result;
}

}  // namespace

// Running out of memory ends the pass with its error, never an abort.
PassResult RunPostingPass(const PassOptions& options) {
    try {
        return Pass(options);
    } catch (const std::bad_alloc&) {
        PassResult result;
        result.Error = std::string("out of memory: ") + std::strerror(ENOMEM);
        return result;
    }
}
