#!/usr/bin/python3
"""Round trip of a key over a pseudo-terminal: typed on the caller's line,
read by PollKey in key_echo, shown back with ShowText, until the echo has
arrived complete. Limit: median under 0.5 ms.

The same round trip through a bare echo (a few lines of Python reading the
line and writing the same bytes back) is timed too: the floor that the
pseudo-terminal and this measuring loop set on any program."""

import argparse
import os
import select
import socket
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'e2e'))
from harness import Door, prog  # noqa: E402

LIMIT_MS = 0.5
KEYS = b'abcdefghijklmnop'   # never "q", which ends the program
ECHO_END = b'\x1b[0m'

BARE_ECHO = r'''
import os, sys, tty
if sys.argv[1] == 'direct':
    fd, con = os.open(os.environ['NORVX_COM1'], os.O_RDWR | os.O_NOCTTY), 1
else:
    fd, con = 0, os.open(os.environ['NORVX_CONSOLE'], os.O_WRONLY | os.O_NOCTTY)
tty.setraw(fd)
os.write(fd, b'Key echo ready')
os.write(con, b'Key echo ready')
while True:
    key = os.read(fd, 1)
    if key in (b'', b'q'):
        break
    os.write(fd, b'\x1b[12;40f\x1b[1;33;44m' + key + b'\x1b[0m')
'''


def read_until(fd, pattern, timeout=2.0):
    got = b''
    deadline = time.monotonic() + timeout
    while pattern not in got:
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            raise SystemExit('no echo of %r; got %r' % (pattern, got))
        got += os.read(fd, 4096)
    return got


def drain(fd, seconds):
    """Reads the sysop's screen output for a while: the pause between keys."""
    deadline = time.monotonic() + seconds
    while True:
        left = deadline - time.monotonic()
        if left <= 0:
            return
        if select.select([fd], [], [], left)[0]:
            os.read(fd, 65536)


def round_trips(caller, sysop, count):
    times = []
    for i in range(count):
        key = KEYS[i % len(KEYS):][:1]
        start = time.perf_counter_ns()
        os.write(caller, key)
        read_until(caller, key + ECHO_END)
        times.append((time.perf_counter_ns() - start) / 1e6)
        drain(sysop, 0.005)
    return times


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('-n', type=int, default=200)
    parser.add_argument('--line', choices=['direct', 'fossil', 'telnet'],
                        help='one line only (default: all)')
    args = parser.parse_args()
    lines = [args.line] if args.line else ['direct', 'fossil', 'telnet']
    over = [line for line in lines if not (bench_telnet(args.n) if line == 'telnet'
                                           else bench_line(line, args.n))]
    return 1 if over else 0


def bench_line(line, count):
    door = [prog('key_echo')] + (['fossil'] if line == 'fossil' else [])
    times = measure(door, line, count)
    floor = measure(['/usr/bin/python3', '-c', BARE_ECHO, line], line, count)
    median = statistics.median(times)
    verdict = 'ok' if median < LIMIT_MS else 'OVER THE LIMIT'
    print('key_echo_latency %-6s n=%d median %.3f ms, p95 %.3f ms, max %.3f ms '
          '(limit: median %.1f ms): %s' % (line, len(times), median, p95(times),
                                             times[-1], LIMIT_MS, verdict))
    print('key_echo_latency %-6s bare echo on the same pty: median %.3f ms, p95 %.3f ms' % (
        line, statistics.median(floor), p95(floor)))
    return median < LIMIT_MS


def bench_telnet(count):
    """The same round trip over a TCP connection on 127.0.0.1 that the
    program inherits, as a DOOR32.SYS host hands it down."""
    listener = socket.socket()
    listener.bind(('127.0.0.1', 0))
    listener.listen(1)
    client = socket.create_connection(listener.getsockname())
    client.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    host, _ = listener.accept()
    listener.close()
    argv = [prog('key_echo'), 'telnet', str(host.fileno())]
    with Door(argv, line='none', pass_fds=(host.fileno(),)) as d:
        host.close()
        caller = client.detach()
        read_until(caller, b'Key echo ready')
        d.sysop.wait_for('Key echo ready')
        sysop = d.sysop.detach()
        round_trips(caller, sysop, 20)
        times = sorted(round_trips(caller, sysop, count))
        os.close(caller)
    median = statistics.median(times)
    verdict = 'ok' if median < LIMIT_MS else 'OVER THE LIMIT'
    print('key_echo_latency telnet n=%d median %.3f ms, p95 %.3f ms, max %.3f ms '
          '(limit: median %.1f ms): %s' % (len(times), median, p95(times), times[-1],
                                             LIMIT_MS, verdict))
    return median < LIMIT_MS


def measure(argv, line, count):
    with Door(argv, line=line) as d:
        d.caller.wait_for('Key echo ready')
        d.sysop.wait_for('Key echo ready')
        caller, sysop = d.caller.detach(), d.sysop.detach()
        round_trips(caller, sysop, 20)  # warm-up
        return sorted(round_trips(caller, sysop, count))


def p95(ordered):
    return ordered[min(len(ordered) - 1, int(round(0.95 * len(ordered))) - 1)]


if __name__ == '__main__':
    sys.exit(main())
