#include "msgform/jam_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "msgform/jam_encode.h"
#include "msgform/jam_lock.h"
#include "msgform/jam_reader.h"
#include "platform/files.h"
#include "platform/unique_fd.h"

namespace {

enum FileKind { kJhr, kJdt, kJdx, kJlr, kFileCount };
constexpr const char* kExtensions[kFileCount] = {".jhr", ".jdt", ".jdx", ".jlr"};

struct BaseFile {
    std::string path;
    UniqueFd fd;
    bool created = false;
    uint64_t size = 0;  // before this write
};

struct Base {
    BaseFile files[kFileCount];
    std::string error;

    // The files close in reverse order, .jhr last: its close ends the lock.
};

std::string Errno(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// Opens an existing file of the base; a missing one is fd -1 and no error.
// O_NONBLOCK keeps a FIFO of that name from hanging the open; a link
// planted in the base's directory is never followed.
bool OpenExisting(BaseFile& f, std::string& error) {
    f.fd.Reset(open(f.path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
    if (!f.fd.Valid()) {
        if (errno == ENOENT) return true;
        error = errno == ELOOP ? f.path + " is a symbolic link; it is not followed"
                               : Errno("cannot open", f.path);
        return false;
    }
    struct stat st;
    if (fstat(f.fd.Get(), &st) != 0) {
        error = Errno("cannot read", f.path);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = f.path + " is not a plain file";
        return false;
    }
    // O_NONBLOCK stays: it changes nothing for a plain file, and each post
    // is a short-lived process where every call counts.
    f.size = uint64_t(st.st_size);
    return true;
}

bool Create(BaseFile& f, std::string& error) {
    f.fd.Reset(open(f.path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!f.fd.Valid()) {
        error = Errno("cannot create", f.path);
        return false;
    }
    ShareCreatedFile(f.fd.Get(), f.path, 0666);
    f.created = true;
    return true;
}

// Up to `count` bytes at `at`; fewer at the end of the file or on an error.
std::string ReadSome(int fd, uint64_t at, uint64_t count) {
    std::string bytes;
    if (fd >= 0) ReadUpTo(fd, int64_t(at), size_t(count), bytes);
    return bytes;
}

bool WriteAt(int fd, const std::string& bytes, uint64_t at) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = pwrite(fd, bytes.data() + done, bytes.size() - done, off_t(at + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

// The .jhr opened and locked. A missing one is created only when nothing
// else of the base holds data.
bool OpenAndLockHeaders(Base& base, int lockWaitSeconds) {
    BaseFile& jhr = base.files[kJhr];
    if (!OpenExisting(jhr, base.error)) return false;
    if (!jhr.fd.Valid()) {
        for (FileKind k : {kJdt, kJdx}) {
            struct stat st;
            if (lstat(base.files[k].path.c_str(), &st) == 0 && st.st_size > 0) {
                base.error = "damaged: " + jhr.path + " is missing but " + base.files[k].path +
                             " holds data";
                return false;
            }
        }
        if (!Create(jhr, base.error)) return false;
    }
    if (!LockJamBase(jhr.fd.Get(), lockWaitSeconds, base.error)) return false;
    struct stat st;
    if (fstat(jhr.fd.Get(), &st) != 0) {
        base.error = Errno("cannot read", jhr.path);
        return false;
    }
    jhr.size = uint64_t(st.st_size);  // as it is now that the base is ours
    return true;
}

bool BaseIsEmpty(const Base& base) {
    return base.files[kJhr].size == 0 && base.files[kJdt].size == 0 && base.files[kJdx].size == 0;
}

struct Loaded {
    JamHeaderInfo info;
    uint32_t indexCount = 0;
    std::string block;        // the header block to update
    std::string oldBlock;     // as it was, for an undo
    bool blockFirst = false;  // a new base: its block goes in before any message
    JamAppendImage image;     // readers of the base as it is; unset for a fresh one
};

// Checks what an append needs, in a few reads whatever the base's size.
bool LoadBase(Base& base, Loaded& loaded, uint32_t now) {
    for (FileKind k : {kJdt, kJdx, kJlr})
        if (!OpenExisting(base.files[k], base.error)) return false;
    if (!BaseIsEmpty(base)) {
        JamAppendImage& image = loaded.image;
        const int jhr = base.files[kJhr].fd.Get(), jdx = base.files[kJdx].fd.Get();
        image.jhrSize = base.files[kJhr].size;
        image.jdxSize = base.files[kJdx].size;
        image.jdtSize = base.files[kJdt].size;
        image.jlrSize = base.files[kJlr].size;
        const uint64_t blockSize = std::min<uint64_t>(image.jhrSize, kJamHeaderInfoSize);
        image.block = ReadSome(jhr, 0, blockSize);
        if (image.block.size() != blockSize) {
            base.error = Errno("cannot read", base.files[kJhr].path);
            return false;
        }
        image.readJhr = [jhr](uint64_t at, uint64_t count) { return ReadSome(jhr, at, count); };
        image.readJdx = [jdx](uint64_t at, uint64_t count) { return ReadSome(jdx, at, count); };
        bool blockWritten = true;
        std::string why;
        const JamCheck check = CheckJamAppend(image, loaded.info, loaded.indexCount, blockWritten, why);
        if (check != JamCheck::kSound) {
            base.error = (check == JamCheck::kNotJam ? "not a JAM message base: "
                                                      : "damaged message base: ") + why;
            return false;
        }
        loaded.oldBlock = image.block;
        if (blockWritten) {
            loaded.block = image.block;
            return true;
        }
    }
    // New, or left by a first post cut short before its block.
    const uint32_t active = loaded.info.activeMsgs;
    loaded.info = JamHeaderInfo{};
    loaded.info.dateCreated = now;
    loaded.info.activeMsgs = active;
    loaded.blockFirst = true;
    return true;
}

bool Append(Base& base, const std::string& bytes, FileKind kind, uint64_t at) {
    if (WriteAt(base.files[kind].fd.Get(), bytes, at)) return true;
    base.error = Errno("cannot write", base.files[kind].path);
    return false;
}

// Puts every file back as it was before this write.
void Undo(Base& base, const std::string& oldBlock) {
    for (BaseFile& f : base.files) {
        if (!f.fd.Valid()) continue;
        if (f.created) unlink(f.path.c_str());
        else if (ftruncate(f.fd.Get(), off_t(f.size)) != 0) base.error += "; and could not undo it";
    }
    if (!base.files[kJhr].created && !oldBlock.empty())
        WriteAt(base.files[kJhr].fd.Get(), oldBlock, 0);
}

// The message of this id among the last ones, as a post cut short after
// its append leaves it for the next try.
bool PostedBefore(const Loaded& loaded, const std::string& msgId, uint32_t& number) {
    return !msgId.empty() && loaded.image.readJdx &&
           FindJamMsgId(loaded.image, loaded.info.baseMsgNum, loaded.indexCount, msgId,
                        kJamRepeatLookBack, number);
}

bool Fits(uint64_t start, uint64_t length) { return start + length <= 0xFFFFFFFFu; }

}  // namespace

JamWriteResult WriteJamMessage(const std::string& basePath, const JamMessageHeader& prototype,
                               const std::string& text, const JamWriteOptions& options) {
    JamWriteResult result;
    Base base;
    for (int k = 0; k < kFileCount; ++k) base.files[k].path = ResolvePath(basePath + kExtensions[k]);

    Loaded loaded;
    if (!OpenAndLockHeaders(base, options.lockWaitSeconds) || !LoadBase(base, loaded, options.now)) {
        if (base.files[kJhr].created) unlink(base.files[kJhr].path.c_str());
        result.error = base.error;
        return result;
    }
    JamHeaderInfo& info = loaded.info;
    if (PostedBefore(loaded, options.repeatMsgId, result.messageNumber)) {
        result.ok = true;
        result.repeat = true;
        return result;
    }

    JamMessageHeader header = prototype;
    const uint64_t jdtEnd = base.files[kJdt].size;
    const uint64_t jhrEnd = base.files[kJhr].size < kJamHeaderInfoSize ? kJamHeaderInfoSize
                                                                       : base.files[kJhr].size;
    header.messageNumber = uint32_t(info.baseMsgNum + loaded.indexCount);
    header.txtOffset = uint32_t(jdtEnd);
    header.txtLen = uint32_t(text.size());
    const std::string headerBytes = EncodeJamMessageHeader(header);
    // The base must read back afterwards: the reader wants room for every
    // number up to the next one.
    if (!Fits(jdtEnd, text.size()) || !Fits(jhrEnd, headerBytes.size()) ||
        !Fits(base.files[kJdx].size, kJamIndexRecordSize) ||
        !Fits(info.baseMsgNum, uint64_t(loaded.indexCount) + 1)) {
        if (base.files[kJhr].created) unlink(base.files[kJhr].path.c_str());
        result.error = "the message base is full";
        return result;
    }
    JamIndexRecord record;
    record.userCrc = JamCrc32(JamSubfieldText(header, kJamReceiverName));
    record.hdrOffset = uint32_t(jhrEnd);

    bool ok = true;
    for (FileKind k : {kJdt, kJdx, kJlr})
        if (ok && !base.files[k].fd.Valid()) ok = Create(base.files[k], base.error);
    // A new base is whole before a message goes in, so that a post cut
    // short anywhere leaves a base every later post can open.
    if (ok && loaded.blockFirst) {
        EncodeJamHeaderInfo(info, loaded.block);
        ok = Append(base, loaded.block, kJhr, 0);
    }
    info.activeMsgs += 1;
    info.modCounter += 1;  // wraps to 0 after FFFFFFFFh, as the format wants
    EncodeJamHeaderInfo(info, loaded.block);
    // Text, header and index before the header block, so that a reader who
    // does not lock never finds an index record pointing at nothing.
    ok = ok && Append(base, text, kJdt, jdtEnd) && Append(base, headerBytes, kJhr, jhrEnd) &&
         Append(base, EncodeJamIndexRecord(record), kJdx, base.files[kJdx].size) &&
         Append(base, loaded.block, kJhr, 0);
    if (!ok) {
        Undo(base, loaded.oldBlock);
        result.error = base.error;
        return result;
    }
    UnlockJamBase(base.files[kJhr].fd.Get());
    result.ok = true;
    result.messageNumber = header.messageNumber;
    return result;
}
