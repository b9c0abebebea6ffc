// norvxmsg --list: what the next pass would post, what was refused for
// good and what can never fall due, from REMIND.DAT and the journal as they
// are. It takes no lock and writes nothing.
#include <algorithm>

#include "platform/plain_screen.h"
#include "poster/norvxmsg.h"

namespace {

// Counts bytes of the message; the dots added after a cut come on top.
constexpr size_t FirstWordsLength = 30;

// The upper-case copy serves only to find the option in any case. The name is cut from the command
// as stored, so both strings must keep the same positions. It runs to the next " /" or to the end
// of the line: "/MSG:MAIN /TO:ANN" gives "MAIN".
std::string BaseOf(const std::string& command) {
    const size_t msg = UpperCase(command).find("/MSG:");
    if (msg == std::string::npos) return "?";
    const size_t from = msg + 5;
    const size_t end = command.find(" /", from);
    return command.substr(from, end == std::string::npos ? end : end - from);
}

// Cuts back to the last blank within the first 30 bytes, so no word is shown in part: "Please
// bring the printed agenda today" becomes "Please bring the printed...". A head without a blank,
// or with its only one at the start, keeps all 30 bytes.
std::string FirstWords(const std::string& message) {
    if (message.size() <= FirstWordsLength) return message;
    std::string head = message.substr(0, FirstWordsLength);
    const size_t blank = head.rfind(' ');
    if (blank != std::string::npos && blank > 0) head.resize(blank);
    return head + "...";
}

std::string Described(const std::string& date, const ReminderRecord& record) {
    return "  " + date + "  to " + RecipientOf(record.Command) + "  in " + BaseOf(record.Command) +
           "  \"" + FirstWords(record.Message) + "\"";
}

struct Listing {
    std::vector<std::string> Due, Refused, Never;
    // Identities already listed from a record, so that the later walk through the journal does not
    // show the same refusal twice.
    std::vector<std::string> RefusedSeen;
};

// Every identity a record can have had in the days the journal keeps.
void ListRecord(const ReminderRecord& record, const Journal& journal, const DueWindow& window,
                Listing& listing) {
    const std::string item = ListItemOf(record.Date);
    const std::string never = NeverDueReason(item, window.LastDay);
    if (!never.empty()) listing.Never.push_back(Described(record.Date, record) + "  " + never);
    // Looks back the full LongestCatchUp days, whatever the next pass covers, so that refusals
    // older than its window are still shown with their recipient and text.
    DueWindow kept = window;
    kept.FirstDay = kept.MonthlyFirstDay = window.LastDay - LongestCatchUp;
    long dated = 0;
    const bool isDated = DatedDay(item, dated);
    // A journal entry, posted or refused, means that day was dealt with; only a dated reminder
    // with none has been missed.
    if (isDated && dated < window.FirstDay && !FindEntry(journal, PostingIdentity(dated, record)))
        listing.Never.push_back(Described(record.Date, record) +
                                "  its day has passed, before the days the next pass looks at"
                                " (--since posts it)");
    for (const long day : DueDaysWithin(item, kept)) {
        const std::string identity = PostingIdentity(day, record);
        const JournalEntry* entry = FindEntry(journal, identity);
        if (entry && entry->Mark == JournalMark::Refused) {
            listing.Refused.push_back(Described(DateOfDay(day), record) + "  " + entry->Reason);
            listing.RefusedSeen.push_back(identity);
        }
        // The two first days differ when the state comes from NORVXMSG.LST: with day 97 stored and
        // today 100, dated reminders count from 97 and monthly ones from 98. An occurrence with a
        // journal entry of either mark is not due again.
        const bool inWindow = day >= (isDated ? window.FirstDay : window.MonthlyFirstDay);
        if (!entry && inWindow) listing.Due.push_back(Described(DateOfDay(day), record));
    }
}

void Section(const std::string& title, const std::vector<std::string>& lines) {
    PlainScreenLine(title + " (" + std::to_string(lines.size()) + ")" + (lines.empty() ? "" : ":"));
    for (const std::string& line : lines) PlainScreenLine(line);
}

}  // namespace

int ListNextPass(const std::string& today) {
    Journal journal;
    std::string problem;
    // The false leaves a torn last line in place, as a listing must change nothing. A missing
    // journal is no error: the lists are then made from an empty one.
    const JournalRead read = ReadJournal(journal, problem, false);
    if (read == JournalRead::Damaged || read == JournalRead::Failed) {
        PlainScreenError("NORVXMSG: " + problem);
        return read == JournalRead::Damaged ? ExitUsage : ExitNotAllPosted;
    }
    const DueWindow window = CatchUpWindow(today, CatchUpStateOf(journal));
    Listing listing;
    ReminderSnapshot snapshot;
    int error = 0;
    const ReminderFileStatus opened = OpenReminderSnapshotUnlocked(snapshot, error);
    if (opened == ReminderFileStatus::Failed) {
        PlainScreenError("NORVXMSG: REMIND.DAT could not be read");
        return ExitNotAllPosted;
    }
    ReminderRecord record;
    // A missing REMIND.DAT gives no records, yet the refusals held in the journal are still listed
    // below.
    if (opened == ReminderFileStatus::Ok)
        while (NextReminder(snapshot, record, error)) ListRecord(record, journal, window, listing);
    // Refusals whose reminder has left REMIND.DAT since.
    for (const JournalEntry& entry : journal.Entries)
        if (entry.Mark == JournalMark::Refused &&
            std::find(listing.RefusedSeen.begin(), listing.RefusedSeen.end(), entry.Identity) ==
                listing.RefusedSeen.end())
            listing.Refused.push_back("  " + DateOfDay(entry.Day) + "  " + entry.Identity + "  " + entry.Reason);

    PlainScreenLine("The next pass looks at the days from " + DateOfDay(window.FirstDay) + " to " +
                    window.Today + ".");
    Section("Would post", listing.Due);
    Section("Refused for good, not tried again", listing.Refused);
    Section("Can never fall due", listing.Never);
    if (error != 0) PlainScreenLine("REMIND.DAT ends inside a record: the records after it are not shown");
    return ExitAllPosted;
}
