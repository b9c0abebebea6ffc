#!/usr/bin/python3
"""Round trip of a key typed into a field of the door itself: NORVX at the
message field of a new reminder, the key typed on the caller's line until
its echo is back, checked byte for byte (a key echoed in a field is that
one byte). Each key is taken back with a backspace, untimed.

Two kinds of line: the pseudo-terminal a DOOR.SYS host gives (COM1), and
the telnet socket of a DOOR32.SYS host (a TCP connection on 127.0.0.1 that
the door inherits, with Nagle on, as a host leaves it). On each, in the
same run and a key of each in turn, a bare C program that reads a byte
and writes it back on the same kind of line: the floor any program has.

Limits: over telnet the door within 1.1x the floor (the median of the
ratios key by key); over the pseudo-terminal a median under 0.5 ms. A door
that echoes any other bytes fails the benchmark. NORVX_BENCH_DOOR names the
door to run (the build's norvx by default); NORVX_BENCH_QUICK=1 times 20
keys in two rounds."""

import argparse
import os
import random
import select
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'tests', 'e2e'))
from door_session import Scratch, norvx, to_menu, to_message_field  # noqa: E402
from harness import Door  # noqa: E402
from telnet_wire import TelnetWire  # noqa: E402

RATIO_LIMIT = 1.1
PTY_LIMIT_MS = 0.5
QUICK = os.environ.get('NORVX_BENCH_QUICK') == '1'
ROUNDS = 2 if QUICK else 10
KEYS_TIMED = 20 if QUICK else 1000
WARM_UP = 5 if QUICK else 20
KEYS = b'abcdefghijklmnopqrstuvwxyz'

BARE_C = r'''
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>
/* bare com: the pty NORVX_COM1 names; bare fd N: an inherited socket */
int main(int argc, char** argv) {
    int fd = strcmp(argv[1], "com") == 0 ? open(getenv("NORVX_COM1"), O_RDWR | O_NOCTTY)
                                          : atoi(argv[2]);
    struct termios t;
    if (tcgetattr(fd, &t) == 0) {
        cfmakeraw(&t);
        tcsetattr(fd, TCSANOW, &t);
    }
    write(fd, "Bare echo ready", 15);
    char c;
    while (read(fd, &c, 1) == 1) {
        if (c == 8) write(fd, "\b \b", 3);
        else write(fd, &c, 1);
    }
    return 0;
}
'''


def read_exactly(fd, expected, what, timeout=2.0):
    got = b''
    deadline = time.monotonic() + timeout
    while len(got) < len(expected):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            break
        got += os.read(fd, 4096)
    if got != expected:
        raise SystemExit('key_echo_latency: %s echoed %r, not %r' % (what, got, expected))


def read_until_quiet(fd, ending, timeout=2.0):
    """The backspace's bytes: the door's may be trimmed, but end the same."""
    got = b''
    deadline = time.monotonic() + timeout
    while not got.endswith(ending):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            raise SystemExit('key_echo_latency: no backspace echo; got %r' % got)
        got += os.read(fd, 4096)


def drain(fd):
    while fd is not None and select.select([fd], [], [], 0)[0]:
        if not os.read(fd, 65536):
            return


def round_trips(prog, count, start):
    """`count` keys into `prog` (caller fd, sysop fd or None, name)."""
    caller, sysop, what = prog
    times = []
    for i in range(start, start + count):
        key = KEYS[i % len(KEYS):][:1]
        begin = time.perf_counter_ns()
        os.write(caller, key)
        read_exactly(caller, key, what)
        times.append((time.perf_counter_ns() - begin) / 1e6)
        os.write(caller, b'\b')
        read_until_quiet(caller, b' \b')
        drain(sysop)
    return times


def door_program():
    return os.environ.get('NORVX_BENCH_DOOR') or norvx()


def at_the_message_field(d):
    """From the title to the message field of a reminder for himself."""
    to_menu(d)
    c = to_message_field(d, '1', '03', '05', '2026')
    c.send('x')  # the field's first key moves there; later ones are one byte
    c.wait_until(lambda: c.text(11)[8] == 'x')
    time.sleep(0.05)


def door32(handle):
    return ['2', str(handle), '38400', 'Bench BBS', '17', 'Ann Other', 'Annie', '20', '45',
            '1', '2']


def socket_pair():
    """The host's end (inherited by the program) and the caller's end."""
    listener = socket.socket()
    listener.bind(('127.0.0.1', 0))
    listener.listen(1)
    client = socket.create_connection(listener.getsockname())
    client.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    host, _ = listener.accept()
    listener.close()
    return host, client


def start_door(s, line):
    if line == 'pty':
        s.configure(log='N')
        s.caller()
        d = Door([door_program(), 'NORVX.CFG'], cwd=s.dir, line='direct', timeout=600)
        at_the_message_field(d)
        return d, (d.caller.detach(), d.sysop.detach(), 'norvx over the pty')
    host, client = socket_pair()
    s.configure(drop='DOOR32.SYS', log='N')
    s.write('DOOR32.SYS', door32(host.fileno()))
    d = Door([door_program(), 'NORVX.CFG'], cwd=s.dir, line='none', pass_fds=(host.fileno(),),
             timeout=600)
    host.close()  # the host's copy: kept by the door's inheritance
    d.caller = d.attach('caller', client.detach(), incoming=TelnetWire().feed)
    at_the_message_field(d)
    return d, (d.caller.detach(), d.sysop.detach(), 'norvx over telnet')


def start_bare(program, line):
    if line == 'pty':
        d = Door([program, 'com'], line='direct', timeout=600)
        d.caller.wait_for('Bare echo ready')
        return d, (d.caller.detach(), None, 'bare echo over the pty')
    host, client = socket_pair()
    d = Door([program, 'fd', str(host.fileno())], line='none', pass_fds=(host.fileno(),),
             timeout=600)
    host.close()
    d.caller = d.attach('caller', client.detach())
    d.caller.wait_for('Bare echo ready')
    return d, (d.caller.detach(), None, 'bare echo over telnet')


def compile_bare(workdir):
    program = os.path.join(workdir, 'bare_echo')
    with open(program + '.c', 'w') as f:
        f.write(BARE_C)
    subprocess.run(['cc', '-O2', '-o', program, program + '.c'], check=True)
    return program


def one_round(line, count, program):
    """(door's times, bare echo's times), a key of each in turn."""
    s = Scratch()
    door = bare = None
    try:
        door, door_fds = start_door(s, line)
        bare, bare_fds = start_bare(program, line)
        # Both on one processor, the same for the round: the pairs then
        # differ by the programs alone, not by where each was put.
        cpu = {random.choice(sorted(os.sched_getaffinity(0)))}
        for d in (door, bare):
            os.sched_setaffinity(d.pid, cpu)
        round_trips(door_fds, WARM_UP, 0)
        round_trips(bare_fds, WARM_UP, 0)
        door_times, bare_times = [], []
        for i in range(count):
            door_times += round_trips(door_fds, 1, i)
            bare_times += round_trips(bare_fds, 1, i)
        if not door.running():
            raise SystemExit('key_echo_latency: the door ended during the measurement')
        return door_times, bare_times
    finally:
        for d in (door, bare):
            if d:
                d.close()
        s.remove()


def bench(line, count, program):
    # Fresh processes each round, on a processor of its own choosing: what
    # else runs there weighs on every key of the round.
    door_times, bare_times = [], []
    rounds = []
    for _ in range(ROUNDS):
        d, b = one_round(line, count // ROUNDS, program)
        door_times += d
        bare_times += b
        rounds.append(statistics.median(x / y for x, y in zip(d, b)))
    door_median = statistics.median(door_times)
    # Pair by pair: a key of each, one right after the other, saw the same load.
    ratio = statistics.median(a / b for a, b in zip(door_times, bare_times))
    if line == 'pty':
        ok, limit = door_median < PTY_LIMIT_MS, 'median %.1f ms' % PTY_LIMIT_MS
    else:
        ok, limit = ratio <= RATIO_LIMIT, '%.1fx' % RATIO_LIMIT
    for what, times in (('norvx', door_times), ('bare echo', bare_times)):
        t = sorted(times)
        print('key_echo_latency %-6s %-9s n=%d median %.3f ms, p95 %.3f ms, max %.3f ms' % (
            line, what, len(t), statistics.median(t), p95(t), t[-1]))
    print('key_echo_latency %-6s norvx %.2fx the bare echo (rounds %s; limit %s): %s' % (
        line, ratio, ' '.join('%.2f' % r for r in rounds), limit, 'ok' if ok else 'OVER THE LIMIT'))
    return ok


def p95(ordered):
    return ordered[min(len(ordered) - 1, int(round(0.95 * len(ordered))) - 1)]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('-n', type=int, default=KEYS_TIMED, help='keys per program')
    parser.add_argument('--line', choices=['pty', 'telnet'], help='one line only (default: both)')
    args = parser.parse_args()
    workdir = tempfile.mkdtemp(prefix='norvx-bench-')
    try:
        program = compile_bare(workdir)
        lines = [args.line] if args.line else ['pty', 'telnet']
        results = [bench(line, args.n, program) for line in lines]
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    return 0 if all(results) else 1


if __name__ == '__main__':
    sys.exit(main())
