// Byte moving shared by the serial lines: reads that never wait and
// writes that deliver every byte unless the line breaks.
#pragma once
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

// Writes all of `text`, waiting out partial writes and a full line.
// `up` is asked while waiting; false when the line broke or `up` said no.
bool LineWriteAll(int fd, std::string_view text, const std::function<bool()>& up);

// POLLHUP or POLLERR on `fd` right now.
bool LineHungUp(int fd);

// A descriptor handed down by the host: open, and not one of the door's own
// (every descriptor the door opens is close-on-exec). Marks it close-on-exec
// from now on, so that the shell and started programs do not inherit it.
bool LineTakeInherited(int fd);
