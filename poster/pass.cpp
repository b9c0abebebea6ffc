// One pass over REMIND.DAT. The file is read under the door's lock, the due
// occurrences are posted with no lock held (a caller's save waits for no
// posting program), each recorded in the journal as soon as MSGFORM has
// answered, and the dated reminders the journal holds as posted are then
// dropped from the file as it is by then, under the lock again, with one
// rename.
#include <cerrno>
#include <cstring>
#include <new>
#include "poster/norvxmsg.h"

namespace {

std::string ReadFailure(ReminderFileStatus status, int error) {
    if (status == ReminderFileStatus::CutShort)
        return "REMIND.DAT ends inside a record; it is left as it was";
    return std::string("REMIND.DAT could not be read: ") + std::strerror(error) +
           "; it is left as it was";
}

void AddError(PassResult& result, const std::string& what) {
    result.Error += (result.Error.empty() ? "" : "; ") + what;
}

// Records what MSGFORM answered; false when the pass must end.
bool Record(Journal& journal, const JournalEntry& entry, PassResult& result) {
    if (const int e = AppendJournal(journal, entry)) {
        AddError(result, std::string(JournalFileName) + " could not be written: " + std::strerror(e));
        return false;
    }
    return true;
}

// Posts the occurrences of one record; false when the pass must end.
bool PostOccurrences(const ReminderRecord& record, const PassOptions& options, PassResult& result) {
    Journal& journal = *options.PassJournal;
    for (const long day : DueDaysWithin(ListItemOf(record.Date), options.Window)) {
        const std::string identity = PostingIdentity(day, record);
        if (FindEntry(journal, identity)) continue;
        std::string error, reason;
        const PostOutcome outcome = PostReminder(record, identity, options, error, reason);
        bool goOn = true;
        if (outcome == PostOutcome::Posted) {
            ++result.Posted;
            goOn = Record(journal, {identity, JournalMark::Posted, day, ""}, result);
        } else if (outcome == PostOutcome::Refused) {
            ++result.Refused;
            goOn = Record(journal, {identity, JournalMark::Refused, day, reason}, result);
        } else {
            if (result.NotPosted++ == 0 || day < result.FirstNotPostedDay) result.FirstNotPostedDay = day;
        }
        if (!error.empty()) AddError(result, error);
        if (outcome == PostOutcome::Stopped) result.Stopped = true;
        if (!goOn || !error.empty() || result.Stopped) return false;
    }
    return true;
}

// A dated reminder the journal holds as posted has had its day.
bool PostedAlready(const Journal& journal, const ReminderRecord& record) {
    long day = 0;
    if (!DatedDay(ListItemOf(record.Date), day) || !journal.PostedDays.count(day)) return false;
    const JournalEntry* entry = FindEntry(journal, PostingIdentity(day, record));
    return entry && entry->Mark == JournalMark::Posted;
}

void DropPosted(const Journal& journal, PassResult& result) {
    if (journal.PostedDays.empty()) return;
    int error = 0;
    const ReminderFileStatus replaced = RewriteReminderFile(
        [&](const ReminderRecord& record) { return !PostedAlready(journal, record); }, error);
    if (replaced == ReminderFileStatus::CutShort) AddError(result, ReadFailure(replaced, 0));
    if (replaced == ReminderFileStatus::Failed)
        AddError(result, std::string("REMIND.DAT could not be replaced: ") + std::strerror(error) +
                             "; it is left as it was");
}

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
    ReminderRecord record;
    while (NextReminder(snapshot, record, error))
        if (!PostOccurrences(record, options, result)) break;
    // The whole records before a cut were posted; the file stays as it was.
    if (error != 0) {
        AddError(result, error == EBADMSG ? ReadFailure(ReminderFileStatus::CutShort, 0)
                                          : ReadFailure(ReminderFileStatus::Failed, error));
        return result;
    }
    // Also after an error or a stop: what the journal holds is posted.
    DropPosted(*options.PassJournal, result);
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
