/*
 * Builds JAM records as strings of bytes and leaves it to the caller to store them. The order of
 * the Put calls is the layout on disk, so it has to stay in step with the order in which the
 * reader takes the fields.
 */
#include "msgform/jam_encode.h"

#include "msgform/jam_bytes.h"

void EncodeJamHeaderInfo(const JamHeaderInfo& info, std::string& block) {
    if (block.size() < kJamHeaderInfoSize) block.resize(kJamHeaderInfoSize, '\0');
    block.replace(0, 4, kJamSignature, 4);
    SetU32(block, 4, info.dateCreated);
    SetU32(block, 8, info.modCounter);
    SetU32(block, 12, info.activeMsgs);
    SetU32(block, 16, info.passwordCrc);
    SetU32(block, 20, info.baseMsgNum);
}

std::string EncodeJamMessageHeader(const JamMessageHeader& h) {
    // The subfields are built first because their total length stands in the fixed header before
    // them.
    std::string fields;
    for (const JamSubfield& f : h.subfields) {
        PutU16(fields, f.loId);
        PutU16(fields, f.hiId);
        PutU32(fields, uint32_t(f.data.size()));
        fields += f.data;
    }
    std::string out(kJamSignature, 4);
    PutU16(out, h.revision);
    PutU16(out, h.reservedWord);
    PutU32(out, uint32_t(fields.size()));
    // Signature, two words and length make 12 bytes; these sixteen numbers add 64, which gives
    // kJamFixedHeaderSize, 76.
    for (uint32_t v : {h.timesRead, h.msgIdCrc, h.replyCrc, h.replyTo, h.reply1st, h.replyNext,
                       h.dateWritten, h.dateReceived, h.dateProcessed, h.messageNumber,
                       h.attribute, h.attribute2, h.txtOffset, h.txtLen, h.passwordCrc, h.cost})
        PutU32(out, v);
    return out + fields;
}

std::string EncodeJamIndexRecord(const JamIndexRecord& r) {
    std::string out;
    PutU32(out, r.userCrc);
    PutU32(out, r.hdrOffset);
    return out;
}
