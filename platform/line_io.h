// Byte moving shared by the serial lines: reads that never wait and
// writes that deliver every byte unless the line breaks.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct LineInput {
    std::string bytes;
    size_t next = 0;
    int Count() const { return int(bytes.size() - next); }
};

// Takes what is waiting on `fd` into `in` when it is empty, without ever
// blocking. False when the other side has gone (end of file, EIO, hang-up).
bool LineFill(int fd, LineInput& in);
// Next byte, or -1 when none is buffered.
int LineTake(LineInput& in);
// Drops everything waiting, in the buffer and on `fd`. False when that
// met the other side's end (a TCP peer's end of file shows no POLLHUP).
bool LineDiscard(int fd, LineInput& in);

// A line that takes fewer than LineOutputMinimumBytes while the door
// waits LineOutputDeadlineMs to send (a client that never reads, or reads a
// byte now and then; an XOFF never followed by XON) counts as lost: a
// caller who stops reading must not hold the node past his time-outs and
// time limit. The slowest modem takes that much in a few seconds.
constexpr int64_t LineOutputDeadlineMs = 30000;
constexpr size_t LineOutputMinimumBytes = 64;

// One line's output deadline. Only time spent waiting for the line counts,
// summed over the sends that had to wait; a send that goes through without
// a wait starts it afresh.
class OutputDeadline {
public:
    void Took(size_t bytes);
    // Called while waiting, with the monotonic clock's milliseconds: true
    // once too little went out in the time.
    bool Passed(int64_t nowMs);
    // The end of a send: `waited` tells whether it had to.
    void SendEnded(bool waited);

private:
    int64_t waitedMs = 0;
    size_t bytes = 0;
    int64_t lastLook = -1;  // while waiting
};

// While it lives, a write blocked on a descriptor without O_NONBLOCK (the
// host's, whose flags stay as they are) is woken now and then, so that the
// deadline is looked at.
class BlockedWriteWake {
public:
    explicit BlockedWriteWake(int fd);
    ~BlockedWriteWake();
    BlockedWriteWake(const BlockedWriteWake&) = delete;
    BlockedWriteWake& operator=(const BlockedWriteWake&) = delete;

private:
    bool armed = false;
};

// Writes all of `text`, waiting out partial writes and a full line.
// `up` is asked while waiting; false when the line broke, `up` said no or
// the line's output deadline passed.
bool LineWriteAll(int fd, std::string_view text, const std::function<bool()>& up,
                  OutputDeadline& deadline);

// POLLHUP or POLLERR on `fd` right now.
bool LineHungUp(int fd);

// A descriptor handed down by the host: open, and not one of the door's own
// (every descriptor the door opens is close-on-exec). Marks it close-on-exec
// from now on, so that the shell and started programs do not inherit it.
bool LineTakeInherited(int fd);
