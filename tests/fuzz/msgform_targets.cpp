// msgform's outside files: MSGFORM.CFG, and the hosts' files where a
// private reminder's user is looked up (Synchronet's user.tab, WWIV's
// user.lst) or a WWIV sub (subs.json).
#include <strings.h>

#include <string>
#include <vector>

#include "msgform/synchronet_target.h"
#include "msgform/targets.h"
#include "msgform/wwiv_target.h"
#include "tests/fuzz/scratch_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EnterScratchDirectory();
    WriteScratchFile("MSGFORM.CFG", data, size);
    MsgformTargets targets;
    std::string error;
    if (LoadMsgformTargets(nullptr, targets, error)) {
        for (const auto& base : targets.bases) {
            // Every base a line names is found again under its own name.
            MessageTarget found = FindMessageTarget(targets, base.first);
            FUZZ_CHECK(found.kind == base.second.kind && found.where == base.second.where);
            FUZZ_CHECK(found.kind == TargetKind::Jam || !found.where.empty());
        }
    } else {
        FUZZ_CHECK(!error.empty());
    }

    // The same bytes as a user file: a user found is one of its lines.
    SynchronetUser user;
    const std::string name(reinterpret_cast<const char*>(data), size < 25 ? size : 25);
    if (FindSynchronetUser("MSGFORM.CFG", name, user, error) == UserSearch::Found)
        FUZZ_CHECK(user.number >= 1 && user.number <= size);

    // And as WWIV's: a user found has a whole record, or is the sysop.
    unsigned number = 0;
    if (FindWwivUser("MSGFORM.CFG", name, number, error) == WwivLookup::Found)
        FUZZ_CHECK(number == 1 || (number >= 1 && (number + 1) * kWwivUserRecord <= size));
    WwivSettings wwiv;
    wwiv.data = ".";
    WriteScratchFile("subs.json", data, size);
    if (WwivSubKnown(wwiv, name, error) == WwivSub::No) FUZZ_CHECK(!error.empty());
    return 0;
}
