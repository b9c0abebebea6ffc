#!/usr/bin/python3
"""Processor time of the door itself waiting at a field: NORVX at the
message field of a new reminder, on the pseudo-terminal of a DOOR.SYS host
and on the telnet socket of a DOOR32.SYS host, from /proc/<pid>/stat
(utime + stime, in clock ticks) and /proc/<pid>/schedstat (nanoseconds)
over a quiet period. Before and after, each door must be asleep in the
kernel and still at its field: a key typed afterwards comes back as its
echo, one byte. The framework's test programs waiting for a key (PollKey
with the wait, and a field) are measured alongside, as labelled rows.
Limit: under 0.1% of one core for every row. NORVX_BENCH_DOOR names the
door to run (the build's norvx by default); NORVX_BENCH_QUICK=1 measures
for 2 s."""

import argparse
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'tests', 'e2e'))
from door_session import Scratch  # noqa: E402
from harness import Door, prog  # noqa: E402
from key_echo_latency import read_exactly, read_until_quiet, start_door  # noqa: E402

LIMIT_PERCENT = 0.1
DOORS = ['pty', 'telnet']
TEST_PROGRAMS = [('screen_demo', 'direct', 'Type a key:'),
                 ('screen_demo', 'fossil', 'Type a key:'),
                 ('key_echo', 'direct', 'Key echo ready'),
                 ('field_wait', 'direct', 'Your name:'),
                 ('field_wait', 'fossil', 'Your name:')]


def cpu_seconds(pid):
    with open('/proc/%d/stat' % pid) as f:
        fields = f.read().rsplit(')', 1)[1].split()
    ticks = int(fields[11]) + int(fields[12])  # utime, stime
    with open('/proc/%d/schedstat' % pid) as f:
        run_ns = int(f.read().split()[0])
    return ticks / os.sysconf('SC_CLK_TCK'), run_ns / 1e9


def asleep(pid):
    with open('/proc/%d/stat' % pid) as f:
        return f.read().rsplit(')', 1)[1].split()[0] == 'S'


def still_at_the_field(row):
    """The door echoes a key typed now, and takes it back."""
    label, d, fds = row
    if fds is None:
        return d.running()
    caller = fds[0]
    os.write(caller, b'z')
    read_exactly(caller, b'z', label)
    os.write(caller, b'\b')
    read_until_quiet(caller, b' \b')
    return d.running()


def start_rows(seconds, lines):
    rows, scratches = [], []
    for line in lines:
        s = Scratch()
        scratches.append(s)
        d, fds = start_door(s, line)
        rows.append(('norvx at a field, %s' % line, d, fds))
    for name, line, ready in TEST_PROGRAMS:
        argv = [prog(name)] + (['fossil'] if line == 'fossil' else [])
        d = Door(argv, line=line, timeout=seconds + 30)
        d.caller.wait_for(ready)
        d.sysop.wait_for(ready)
        rows.append(('%s, %s (test program)' % (name, line), d, None))
    return rows, scratches


def main():
    parser = argparse.ArgumentParser()
    quick = os.environ.get('NORVX_BENCH_QUICK') == '1'
    parser.add_argument('--seconds', type=float, default=2 if quick else 30)
    parser.add_argument('--line', choices=DOORS, help="the door's one line (default: both)")
    args = parser.parse_args()

    rows, scratches = [], []
    try:
        rows, scratches = start_rows(args.seconds, [args.line] if args.line else DOORS)
        time.sleep(0.5)  # let the last frame's flush settle
        for label, d, _ in rows:
            if not asleep(d.pid):
                raise SystemExit('idle_cpu: %s is not asleep before the measurement' % label)
        before = [cpu_seconds(d.pid) for _, d, _ in rows]
        started = time.monotonic()
        time.sleep(args.seconds)
        elapsed = time.monotonic() - started
        after = [cpu_seconds(d.pid) for _, d, _ in rows]
        for row in rows:
            if not asleep(row[1].pid) or not still_at_the_field(row):
                raise SystemExit('idle_cpu: %s was not waiting at its field' % row[0])
    finally:
        for _, d, _ in rows:
            d.close()
        for s in scratches:
            s.remove()

    worst = 0.0
    for (label, _, _), (t0, n0), (t1, n1) in zip(rows, before, after):
        percent = 100 * (t1 - t0) / elapsed
        precise = 100 * (n1 - n0) / elapsed
        worst = max(worst, percent, precise)
        print('idle_cpu %-38s %.3f%% of one core over %.0f s '
              '(stat %.0f ms, schedstat %.2f ms = %.4f%%)' % (
                  label, percent, elapsed, 1000 * (t1 - t0), 1000 * (n1 - n0), precise))
    verdict = 'ok' if worst < LIMIT_PERCENT else 'OVER THE LIMIT'
    print('idle_cpu worst %.4f%% (limit %.1f%%): %s' % (worst, LIMIT_PERCENT, verdict))
    return 0 if worst < LIMIT_PERCENT else 1


if __name__ == '__main__':
    sys.exit(main())
