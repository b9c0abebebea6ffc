// A JAM base found on disk, the bytes as its four files (.jhr, .jdt, .jdx,
// .jlr, cut at the separator of SplitInput): msgform reads it, and posting
// into it either refuses it and leaves every byte, or adds one message that
// reads back, with the others when the base was sound. An append checks
// only what it relies on, so a base damaged in its middle still takes the
// new message, which must then read on its own.
#include <string>
#include <vector>

#include "msgform/jam_format.h"
#include "msgform/jam_reader.h"
#include "msgform/jam_writer.h"
#include "platform/files.h"
#include "tests/fuzz/scratch_dir.h"

namespace {

const char* const Extensions[] = {".jhr", ".jdt", ".jdx", ".jlr"};

std::vector<std::string> BaseFiles() {
    std::vector<std::string> files;
    for (const char* extension : Extensions) {
        std::string bytes;
        ReadWholeFile(std::string("BASE") + extension, bytes);
        files.push_back(bytes);
    }
    return files;
}

// The occurrence the post carries: the writer looks for it among the
// base's last headers before it appends.
constexpr char kPostingId[] = "20260305-0123456789abcdef";

JamMessageHeader Reminder() {
    JamMessageHeader header;
    header.attribute = kJamMsgLocal | kJamMsgPrivate | kJamMsgTypeLocal;
    header.subfields = {{kJamSenderName, 0, "Norvex"}, {kJamReceiverName, 0, "Pat Caller"},
                        {kJamSubject, 0, "Reminder"}, {kJamMsgId, 0, kPostingId}};
    header.msgIdCrc = JamCrc32(kPostingId);
    return header;
}

// The last index record, its header and its text, as a reader finds them.
bool NewestMessageReads(const std::string& text) {
    const std::vector<std::string> files = BaseFiles();
    JamHeaderInfo info;
    std::vector<JamIndexRecord> index;
    JamMessageHeader header;
    std::string error;
    if (!ParseJamHeaderInfo(files[0], info, error) || !ParseJamIndex(files[2], index, error) ||
        index.empty() || !ParseJamMessageHeader(files[0], index.back().hdrOffset, header, error))
        return false;
    return header.messageNumber == info.baseMsgNum + index.size() - 1 &&
           files[1].compare(header.txtOffset, header.txtLen, text) == 0 &&
           header.txtLen == text.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EnterScratchDirectory();
    ClearScratchDirectory();
    const std::vector<std::string> parts = SplitInput(data, size, 4);
    for (size_t i = 0; i < 4; ++i) WriteScratchFile(std::string("BASE") + Extensions[i], parts[i]);

    JamHeaderInfo info;
    std::vector<JamMessage> before;
    std::string error;
    const bool sound = ReadJamBase("BASE", info, before, error);
    for (const JamMessage& m : before) {
        FUZZ_CHECK(m.text.size() <= parts[1].size());
        JamSubfieldText(m.header, kJamReceiverName);
    }

    JamWriteOptions options;
    options.lockWaitSeconds = 1;
    options.repeatMsgId = kPostingId;
    const JamWriteResult written = WriteJamMessage("BASE", Reminder(), "Do it today.\r", options);
    std::vector<JamMessage> after;
    if (!written.ok || written.repeat) {
        FUZZ_CHECK(BaseFiles() == parts);
        return 0;
    }
    FUZZ_CHECK(NewestMessageReads("Do it today.\r"));
    // The same occurrence again is found, whatever the base held before.
    const std::vector<std::string> posted = BaseFiles();
    const JamWriteResult again = WriteJamMessage("BASE", Reminder(), "Do it today.\r", options);
    FUZZ_CHECK(again.ok && again.repeat && again.messageNumber == written.messageNumber);
    FUZZ_CHECK(BaseFiles() == posted);
    if (!sound) return 0;
    FUZZ_CHECK(ReadJamBase("BASE", info, after, error));
    FUZZ_CHECK(after.size() == before.size() + 1);
    FUZZ_CHECK(!after.empty() && after.back().text == "Do it today.\r");
    return 0;
}
