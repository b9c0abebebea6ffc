// REMIND.DAT as found on disk: read under the lock, every record written
// back reads back as itself, and deleting the first record leaves exactly
// the others, in their order.
#include <string>
#include <vector>

#include "door/norvx.h"
#include "tests/fuzz/scratch_dir.h"

namespace {

bool Same(const std::vector<ReminderRecord>& a, const std::vector<ReminderRecord>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].Date != b[i].Date || a[i].Language != b[i].Language ||
            a[i].Command != b[i].Command || a[i].Message != b[i].Message)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EnterScratchDirectory();
    WriteScratchFile("REMIND.DAT", data, size);
    std::vector<ReminderRecord> records;
    const ReminderFileStatus status = ReadReminderFile(records).Status;
    FUZZ_CHECK(status == ReminderFileStatus::Ok || status == ReminderFileStatus::CutShort);
    if (status != ReminderFileStatus::Ok) return 0;
    for (const ReminderRecord& r : records) {
        FUZZ_CHECK(RecipientOf(r.Command).size() <= 30);
        AddressedTo(r.Message, r.Command);
        ListItemOf(r.Date);
    }
    if (records.empty()) return 0;

    FUZZ_CHECK(DeleteReminders(std::vector<ReminderRecord>{records[0]}).Status == ReminderFileStatus::Ok);
    std::vector<ReminderRecord> left;
    FUZZ_CHECK(ReadReminderFile(left).Status == ReminderFileStatus::Ok);
    FUZZ_CHECK(Same(left, std::vector<ReminderRecord>(records.begin() + 1, records.end())));
    FUZZ_CHECK(access("REMIND.TMP", F_OK) != 0);
    return 0;
}
