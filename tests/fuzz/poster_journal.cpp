// NORVXMSG.JNL as found on disk: read as a journal or refused with the
// line named, never a crash; what was read is written back by the
// compaction and reads back the same. The first line, read as a date line,
// falls due on days of the window only.
#include <string>

#include "poster/norvxmsg.h"
#include "tests/fuzz/scratch_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EnterScratchDirectory();
    ClearScratchDirectory();
    WriteScratchFile(JournalFileName, data, size);
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    DueWindow window = WindowOfToday("03-05-2026");
    window.FirstDay = window.MonthlyFirstDay = window.LastDay - LongestCatchUp;
    const std::string item = ListItemOf(bytes.substr(0, bytes.find('\n')));
    for (const long day : DueDaysWithin(item, window))
        FUZZ_CHECK(day >= window.FirstDay && day <= window.LastDay);
    NeverDueReason(item, window.LastDay);

    Journal journal;
    std::string problem;
    const JournalRead read = ReadJournal(journal, problem, true);
    FUZZ_CHECK(read == JournalRead::Read || read == JournalRead::Damaged);
    if (read == JournalRead::Damaged) {
        FUZZ_CHECK(problem.compare(0, 18, "NORVXMSG.JNL line ") == 0);
        return 0;
    }
    long oldest = 0;
    for (const JournalEntry& entry : journal.Entries) oldest = std::min(oldest, entry.Day);
    // A day before every entry keeps them all.
    FUZZ_CHECK(CompactJournal(journal, oldest + LongestCatchUp) == 0);
    Journal again;
    FUZZ_CHECK(ReadJournal(again, problem, true) == JournalRead::Read);
    FUZZ_CHECK(again.Entries.size() == journal.Entries.size());
    FUZZ_CHECK(again.HasDone == journal.HasDone && (!again.HasDone || again.Done == journal.Done));
    for (const JournalEntry& entry : journal.Entries) {
        const JournalEntry* found = FindEntry(again, entry.Identity);
        FUZZ_CHECK(found && found->Mark == entry.Mark && found->Day == entry.Day &&
                   found->Reason == entry.Reason);
    }
    return 0;
}
