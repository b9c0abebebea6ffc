// Appends one message to a JAM base under the base's lock, creating the
// four files when the base does not exist yet. A base that is not JAM or is
// damaged is refused and left as it was; a write that fails half-way is
// undone.
#pragma once
#include <cstdint>
#include <string>

#include "msgform/jam_format.h"

// How many of the last messages a write looks through for its MSGID: a
// pass that posts a few hundred reminders into one base stays within it,
// and the look costs a few reads per message whatever the base's size.
inline constexpr uint32_t kJamRepeatLookBack = 256;

struct JamWriteOptions {
    int lockWaitSeconds = 60;
    uint32_t now = 0;  // creation date of a new base, in JAM's local-time seconds
    // Set: a message with this MSGID among the last kJamRepeatLookBack
    // makes the write a repeat, with nothing written.
    std::string repeatMsgId;
};

struct JamWriteResult {
    bool ok = false;
    bool repeat = false;  // ok, found already there: `messageNumber` is that message's
    uint32_t messageNumber = 0;
    std::string error;
};

// `header` gives the attributes, dates and subfields; the number, text
// offset and lengths are filled in here. The index keys on the CRC of the
// receiver subfield.
JamWriteResult WriteJamMessage(const std::string& basePath, const JamMessageHeader& header,
                               const std::string& text, const JamWriteOptions& options);
