// Appends one message to a JAM base under the base's lock, creating the
// four files when the base does not exist yet. A base that is not JAM or is
// damaged is refused and left as it was; a write that fails half-way is
// undone.
#pragma once
#include <cstdint>
#include <string>

#include "msgform/jam_format.h"

struct JamWriteOptions {
    int lockWaitSeconds = 60;
    uint32_t now = 0;  // creation date of a new base, in JAM's local-time seconds
};

struct JamWriteResult {
    bool ok = false;
    uint32_t messageNumber = 0;
    std::string error;
};

// `header` gives the attributes, dates and subfields; the number, text
// offset and lengths are filled in here. The index keys on the CRC of the
// receiver subfield.
JamWriteResult WriteJamMessage(const std::string& basePath, const JamMessageHeader& header,
                               const std::string& text, const JamWriteOptions& options);
