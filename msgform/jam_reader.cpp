/*
 * Parses and checks a JAM base in two ways. Reading a base loads its files whole and checks every
 * used index record before it builds a message. Appending asks only for the header block, the file
 * sizes and a few records at each end of the index, through the image's read functions, so its
 * cost does not grow with the base. Both ways parse headers with the same bounded parser, and both
 * rest on one rule: record i of the index belongs to message baseMsgNum + i. Looking for a message
 * id needs that base number and the index count, which the append check gives.
 */
#include "msgform/jam_reader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

#include "msgform/jam_bytes.h"
#include "platform/files.h"

namespace {

// `at` is compared with the size first, so the subtraction cannot wrap; a place past the end
// simply has no signature.
bool HasSignature(std::string_view bytes, uint64_t at) {
    return at <= bytes.size() && bytes.size() - at >= 4 &&
           std::memcmp(bytes.data() + at, kJamSignature, 4) == 0;
}

// Offsets in error texts are hexadecimal with a trailing h: 1024 becomes "400h".
std::string Hex(uint64_t v) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%llXh", static_cast<unsigned long long>(v));
    return buffer;
}

// Checks one used index record against the number its place in the index gives: the header it
// points to must parse, carry that same number, and have its text inside the text file.
bool CheckIndexed(std::string_view jhr, uint64_t jdtSize, uint64_t number,
                  const JamIndexRecord& record, std::string& error) {
    const std::string which = "message " + std::to_string(number);
    if (record.hdrOffset < kJamHeaderInfoSize) {
        error = which + ": index points into the header block (" + Hex(record.hdrOffset) + ")";
        return false;
    }
    JamMessageHeader header;
    if (!ParseJamMessageHeader(jhr, record.hdrOffset, header, error)) {
        error = which + ": " + error;
        return false;
    }
    if (header.messageNumber != number) {
        error = which + ": its header carries number " + std::to_string(header.messageNumber);
        return false;
    }
    // Added in 64 bits: in 32 bits an offset of 4294967295 and a length of 1 would wrap to 0 and
    // pass.
    if (uint64_t(header.txtOffset) + header.txtLen > jdtSize) {
        error = which + ": its text lies past the end of the text file";
        return false;
    }
    return true;
}

// Stops at the first thing wrong. `info` and `index` may be filled even when it returns false, so
// they count only after true.
bool CheckSignedBase(const JamBaseImage& base, JamHeaderInfo& info,
                     std::vector<JamIndexRecord>& index, std::string& error) {
    if (!ParseJamHeaderInfo(base.jhr, info, error)) return false;
    if (!ParseJamIndex(base.jdx, index, error)) return false;
    if (base.jlrSize % kJamLastReadRecordSize != 0) {
        error = "the last-read file's length is not a whole number of records";
        return false;
    }
    // Leaves room for the next number as well: base number 4294967290 with 5 records passes, and
    // the next message would be 4294967295; with 6 records it is refused.
    if (uint64_t(info.baseMsgNum) + index.size() > 0xFFFFFFFFu) {
        error = "message numbers would pass 4294967295";
        return false;
    }
    uint64_t used = 0;
    for (size_t i = 0; i < index.size(); ++i) {
        if (index[i].Empty()) continue;
        ++used;
        if (!CheckIndexed(base.jhr, base.jdtSize, info.baseMsgNum + i, index[i], error)) return false;
    }
    // Fewer active messages than used records are accepted, only more are not.
    if (info.activeMsgs > used) {
        error = "the header block counts " + std::to_string(info.activeMsgs) +
                " active messages, the index holds " + std::to_string(used);
        return false;
    }
    return true;
}

}  // namespace

bool ParseJamHeaderInfo(std::string_view jhr, JamHeaderInfo& info, std::string& error) {
    // Tested before the length, so that a short file of another kind is reported as having no
    // signature, not as a JAM file cut short.
    if (!HasSignature(jhr, 0)) {
        error = "no JAM signature at the start of the header file";
        return false;
    }
    if (jhr.size() < kJamHeaderInfoSize) {
        error = "the header file's 1024-byte block is cut short";
        return false;
    }
    ByteReader in(jhr, 4);
    info.dateCreated = in.U32();
    info.modCounter = in.U32();
    info.activeMsgs = in.U32();
    info.passwordCrc = in.U32();
    info.baseMsgNum = in.U32();
    return in.ok();
}

// An empty index file is valid and gives no records. `index` is emptied first, so after a failure
// it holds nothing from before.
bool ParseJamIndex(std::string_view jdx, std::vector<JamIndexRecord>& index, std::string& error) {
    index.clear();
    if (jdx.size() % kJamIndexRecordSize != 0) {
        error = "the index file's length is not a whole number of records";
        return false;
    }
    index.reserve(jdx.size() / kJamIndexRecordSize);
    ByteReader in(jdx, 0);
    while (in.Has(kJamIndexRecordSize)) {
        JamIndexRecord r;
        r.userCrc = in.U32();
        r.hdrOffset = in.U32();
        index.push_back(r);
    }
    return true;
}

namespace {

// The header at `start` of `jhr`; `offset` is where that lies in the file.
bool ParseHeader(std::string_view jhr, uint64_t start, uint64_t offset, JamMessageHeader& h,
                 std::string& error) {
    ByteReader in(jhr, start);
    // Also catches a start past the end of the bytes. Once it passes, none of the fixed fields
    // read below can run out.
    if (!in.Has(kJamFixedHeaderSize)) {
        error = "header at " + Hex(offset) + " lies past the end of the header file";
        return false;
    }
    if (!HasSignature(jhr, start)) {
        error = "no JAM signature on the header at " + Hex(offset);
        return false;
    }
    // Steps over the signature, which has just been compared.
    in.U32();
    h.revision = in.U16();
    h.reservedWord = in.U16();
    h.subfieldLen = in.U32();
    h.timesRead = in.U32();
    h.msgIdCrc = in.U32();
    h.replyCrc = in.U32();
    h.replyTo = in.U32();
    h.reply1st = in.U32();
    h.replyNext = in.U32();
    h.dateWritten = in.U32();
    h.dateReceived = in.U32();
    h.dateProcessed = in.U32();
    h.messageNumber = in.U32();
    h.attribute = in.U32();
    h.attribute2 = in.U32();
    h.txtOffset = in.U32();
    h.txtLen = in.U32();
    h.passwordCrc = in.U32();
    h.cost = in.U32();
    if (!in.Has(h.subfieldLen)) {
        error = "subfields of the header at " + Hex(offset) + " run past the end of the header file";
        return false;
    }
    h.subfields.clear();
    // This reader's bytes end where this header's subfields end, so a wrong length inside a
    // subfield cannot reach into the next header. With subfieldLen 20 and a first subfield of 8 +
    // 5 bytes, 7 are left, too few for another head, and the header is refused.
    ByteReader fields(jhr.substr(0, size_t(in.pos() + h.subfieldLen)), in.pos());
    // Asks for one byte, not for a whole subfield head, so that a remainder of 1 to 7 bytes is an
    // error and is not passed over.
    while (fields.Has(1)) {
        JamSubfield f;
        f.loId = fields.U16();
        f.hiId = fields.U16();
        uint32_t length = fields.U32();
        f.data = fields.Take(length);
        // One test covers the four reads above, since after a failed read the later ones fail too.
        if (!fields.ok()) {
            error = "a subfield of the header at " + Hex(offset) + " runs past its header";
            return false;
        }
        h.subfields.push_back(std::move(f));
    }
    return true;
}

}  // namespace

bool ParseJamMessageHeader(std::string_view jhr, uint64_t offset, JamMessageHeader& h,
                           std::string& error) {
    return ParseHeader(jhr, offset, offset, h, error);
}

// `bytes` begins at the header itself; `offset` only tells the error texts where that lies in the
// file.
bool ParseJamMessageHeaderBytes(std::string_view bytes, uint64_t offset, JamMessageHeader& h,
                                std::string& error) {
    return ParseHeader(bytes, 0, offset, h, error);
}

JamCheck CheckJamBase(const JamBaseImage& base, JamHeaderInfo& info,
                      std::vector<JamIndexRecord>& index, std::string& error) {
    // Only a missing signature makes it "not JAM"; whatever else is wrong after that counts as
    // damage.
    if (!HasSignature(base.jhr, 0)) {
        error = "no JAM signature at the start of the header file";
        return JamCheck::kNotJam;
    }
    return CheckSignedBase(base, info, index, error) ? JamCheck::kSound : JamCheck::kDamaged;
}

// Takes the first subfield with this loId and does not look at hiId. A missing subfield and an
// empty one both give "".
std::string JamSubfieldText(const JamMessageHeader& header, uint16_t loId) {
    for (const JamSubfield& f : header.subfields)
        if (f.loId == loId) return f.data;
    return "";
}

// Fails only when the header file cannot be read or the check finds the base unsound, and then
// `messages` is empty, because messages are added only after the whole base has passed.
bool ReadJamBase(const std::string& basePath, JamHeaderInfo& info,
                 std::vector<JamMessage>& messages, std::string& error) {
    messages.clear();
    JamBaseImage base;
    std::string jdt, jlr;
    if (!ReadWholeFile(basePath + ".jhr", base.jhr)) {
        error = "cannot read " + basePath + ".jhr";
        return false;
    }
    ReadWholeFile(basePath + ".jdx", base.jdx);  // missing: an empty base
    ReadWholeFile(basePath + ".jdt", jdt);
    ReadWholeFile(basePath + ".jlr", jlr);
    base.jdtSize = jdt.size();
    base.jlrSize = jlr.size();
    std::vector<JamIndexRecord> index;
    if (CheckJamBase(base, info, index, error) != JamCheck::kSound) return false;
    for (size_t i = 0; i < index.size(); ++i) {
        if (index[i].Empty()) continue;
        JamMessage m;
        m.number = uint32_t(info.baseMsgNum + i);
        m.indexCrc = index[i].userCrc;
        ParseJamMessageHeader(base.jhr, index[i].hdrOffset, m.header, error);  // checked above
        // The check has shown that offset and length lie inside the text file; substr would throw
        // for an offset past its end.
        m.text = jdt.substr(m.header.txtOffset, m.header.txtLen);
        messages.push_back(std::move(m));
    }
    return true;
}

namespace {

// At 8 bytes a record that is 128 bytes at each end, however long the index; a used record is
// still found behind up to 15 empty ones.
constexpr uint64_t kEndRecordsLooked = 16;  // index records read at each end

// The header of message `number`, read from the file in two bounded steps.
bool CheckIndexedAt(const JamAppendImage& base, uint64_t number, const JamIndexRecord& record,
                    std::string& error) {
    const std::string which = "message " + std::to_string(number);
    if (record.hdrOffset < kJamHeaderInfoSize) {
        error = which + ": index points into the header block (" + Hex(record.hdrOffset) + ")";
        return false;
    }
    std::string bytes = base.readJhr(record.hdrOffset, kJamFixedHeaderSize);
    // The fixed part holds, at byte 8, the length of the subfields, which decides the second read:
    // 60 there means 136 bytes in all. When that would pass the end of the file, no second read is
    // made, so a wild length asks for no memory; the parser then finds the subfields missing and
    // words the error.
    if (bytes.size() == kJamFixedHeaderSize) {
        const uint64_t whole = kJamFixedHeaderSize + ByteReader(bytes, 8).U32();
        if (record.hdrOffset + whole <= base.jhrSize) bytes = base.readJhr(record.hdrOffset, whole);
    }
    JamMessageHeader header;
    if (!ParseJamMessageHeaderBytes(bytes, record.hdrOffset, header, error)) {
        error = which + ": " + error;
        return false;
    }
    if (header.messageNumber != number) {
        error = which + ": its header carries number " + std::to_string(header.messageNumber);
        return false;
    }
    if (uint64_t(header.txtOffset) + header.txtLen > base.jdtSize) {
        error = which + ": its text lies past the end of the text file";
        return false;
    }
    return true;
}

// The first used record among `count` records from `first` (backwards when
// `last` is set), or false when there is none among them.
bool UsedRecord(const JamAppendImage& base, uint64_t first, uint64_t count, bool last,
                uint64_t& at, JamIndexRecord& record) {
    std::vector<JamIndexRecord> records;
    std::string error;
    ParseJamIndex(base.readJdx(first * kJamIndexRecordSize, count * kJamIndexRecordSize), records, error);
    for (size_t k = 0; k < records.size(); ++k) {
        // Of 16 records, k = 0 is record 15 when searching backwards and record 0 otherwise.
        const size_t i = last ? records.size() - 1 - k : k;
        if (records[i].Empty()) continue;
        at = first + i;
        record = records[i];
        return true;
    }
    return false;
}

// Checks the sizes and counts, then the first and the last used record found near the ends of the
// index. Records between them are not read, so damage there goes unreported here. `indexCount` is
// set only on true.
bool CheckAppendable(const JamAppendImage& base, const JamHeaderInfo& info, uint32_t& indexCount,
                     std::string& error) {
    if (base.jdxSize % kJamIndexRecordSize != 0) {
        error = "the index file's length is not a whole number of records";
        return false;
    }
    if (base.jlrSize % kJamLastReadRecordSize != 0) {
        error = "the last-read file's length is not a whole number of records";
        return false;
    }
    const uint64_t count = base.jdxSize / kJamIndexRecordSize;
    if (uint64_t(info.baseMsgNum) + count > 0xFFFFFFFFu) {
        error = "message numbers would pass 4294967295";
        return false;
    }
    // Compared with all records, empty ones included, because counting the used ones would mean
    // reading the whole index.
    if (info.activeMsgs > count) {
        error = "the header block counts " + std::to_string(info.activeMsgs) +
                " active messages, the index holds " + std::to_string(count);
        return false;
    }
    // With 100 records the looks cover 0 to 15 and 84 to 99; with 5 both cover 0 to 4. With none
    // both find nothing, and an empty base passes.
    const uint64_t looked = std::min(count, kEndRecordsLooked);
    uint64_t at = 0;
    JamIndexRecord record;
    if (UsedRecord(base, 0, looked, false, at, record) &&
        !CheckIndexedAt(base, info.baseMsgNum + at, record, error))
        return false;
    if (UsedRecord(base, count - looked, looked, true, at, record) &&
        !CheckIndexedAt(base, info.baseMsgNum + at, record, error))
        return false;
    // Fits in 32 bits, since the sum tested above does.
    indexCount = uint32_t(count);
    return true;
}

// Only what a first post cut short leaves: nothing yet, or zeros where the
// block belongs and a message header after them.
bool NeverWritten(const JamAppendImage& base) {
    if (base.jhrSize == 0) return true;
    // All three must hold: a full block, nothing but zeros in it, and a signature right behind it.
    // Zeros alone are not enough to take a file for a JAM base.
    return base.block.size() == kJamHeaderInfoSize &&
           base.block.find_first_not_of('\0') == std::string::npos &&
           HasSignature(base.readJhr(kJamHeaderInfoSize, 4), 0);
}

}  // namespace

// `blockWritten` tells the caller whether the header file already has its block; when false,
// `info` holds the values for a new one.
JamCheck CheckJamAppend(const JamAppendImage& base, JamHeaderInfo& info, uint32_t& indexCount,
                        bool& blockWritten, std::string& error) {
    blockWritten = !NeverWritten(base);
    if (!blockWritten) {
        // Left by a first post cut short: taken as the base its index makes.
        info = JamHeaderInfo{};
        // Every record is taken as active, so the comparison of the two counts cannot fail here;
        // the limit keeps the cast from wrapping for a huge index. The base number stays at its
        // default of 1, and the headers looked at must agree with it.
        info.activeMsgs = uint32_t(std::min<uint64_t>(base.jdxSize / kJamIndexRecordSize, 0xFFFFFFFFu));
        // With no signature to vouch for the file, an index that does not fit means it is not
        // taken for JAM at all, and the reason found is replaced by the plainer one.
        if (CheckAppendable(base, info, indexCount, error)) return JamCheck::kSound;
        error = "no JAM signature at the start of the header file";
        return JamCheck::kNotJam;
    }
    if (!HasSignature(base.block, 0)) {
        error = "no JAM signature at the start of the header file";
        return JamCheck::kNotJam;
    }
    if (!ParseJamHeaderInfo(base.block, info, error)) return JamCheck::kDamaged;
    return CheckAppendable(base, info, indexCount, error) ? JamCheck::kSound : JamCheck::kDamaged;
}

namespace {

// Signature 4, revision 2, reserved word 2, subfield length 4 and times read 4 bytes stand before
// it.
constexpr uint64_t kMsgIdCrcAt = 16;  // in a message header

using HeaderReader = std::function<std::string(uint64_t at, uint64_t count)>;

// The headers a look back reads usually stand together at the end of the
// header file. They are read a window of a few pages at a time, from the
// end backwards: few reads, and the same few pages of memory however long
// the look back.
constexpr uint64_t kHeaderWindow = 8 * 1024;

struct HeaderWindow {
    const HeaderReader& readJhr;
    uint64_t at = 0;
    std::string bytes;
};

// Up to `count` bytes at `offset` (fewer at the end of the file).
std::string_view WindowBytes(HeaderWindow& window, uint64_t offset, uint64_t count) {
    // On a miss the window is read anew so that it ends where the request ends, because the next
    // header wanted usually lies lower. For 76 bytes at 20000 it runs from 11884 to 20076. A
    // request longer than the window starts at its own offset and is read whole. The view returned
    // points into the window and holds only until the next call.
    const bool inside = offset >= window.at && offset - window.at + count <= window.bytes.size();
    if (!inside) {
        const uint64_t end = offset + count;
        window.at = std::min(offset, end > kHeaderWindow ? end - kHeaderWindow : 0);
        window.bytes = window.readJhr(window.at, end - window.at);
    }
    const uint64_t from = offset - window.at;
    if (from >= window.bytes.size()) return {};
    return std::string_view(window.bytes).substr(from, count);
}

// A record that is empty, or whose header does not hold together, is no match here and no error.
bool CarriesMsgId(HeaderWindow& window, uint64_t jhrSize, const JamIndexRecord& record,
                  uint32_t crc, const std::string& msgId) {
    if (record.Empty() || record.hdrOffset < kJamHeaderInfoSize) return false;
    const std::string_view fixed = WindowBytes(window, record.hdrOffset, kJamFixedHeaderSize);
    // The stored CRC sorts out nearly all other messages from the fixed part alone, without
    // parsing their subfields.
    if (fixed.size() != kJamFixedHeaderSize || !HasSignature(fixed, 0) ||
        ByteReader(fixed, kMsgIdCrcAt).U32() != crc)
        return false;
    // Worked out before the next WindowBytes call, which may refill the window and leave `fixed`
    // pointing at freed memory.
    const uint64_t whole = kJamFixedHeaderSize + ByteReader(fixed, 8).U32();
    if (record.hdrOffset + whole > jhrSize) return false;
    JamMessageHeader header;
    std::string error;
    // The text itself decides: different ids can share a CRC, and ids that differ only in the case
    // of A-Z always do.
    return ParseJamMessageHeaderBytes(WindowBytes(window, record.hdrOffset, whole),
                                      record.hdrOffset, header, error) &&
           JamSubfieldText(header, kJamMsgId) == msgId;
}

}  // namespace

// Looks through the last `lookBack` index records, newest first, and gives the number of the first
// match. `number` is left alone when there is none.
bool FindJamMsgId(const JamAppendImage& base, uint32_t baseMsgNum, uint32_t indexCount,
                  const std::string& msgId, uint32_t lookBack, uint32_t& number) {
    // With 100 records and a look back of 30, records 70 to 99 are read; a look back longer than
    // the index starts at record 0.
    const uint64_t looked = std::min(indexCount, lookBack);
    const uint64_t first = indexCount - looked;
    std::vector<JamIndexRecord> records;
    std::string error;
    ParseJamIndex(base.readJdx(first * kJamIndexRecordSize, looked * kJamIndexRecordSize), records,
                  error);
    const uint32_t crc = JamCrc32(msgId);
    HeaderWindow window{base.readJhr};
    // Counts down to 0 without going below it, which an unsigned k could not show, and does
    // nothing for an empty list. Going from the end backwards is also what the window is made for.
    for (size_t k = records.size(); k-- > 0;) {
        if (!CarriesMsgId(window, base.jhrSize, records[k], crc, msgId)) continue;
        // k counts from `first`, not from the start of the index: base number 1, first 70 and k 29
        // give message 100.
        number = uint32_t(baseMsgNum + first + k);
        return true;
    }
    return false;
}
