#!/usr/bin/python3
"""Processor time of test programs waiting for a key (PollKey with the
wait, and the field editor as at every prompt of the door), from /proc/<pid>/stat
(utime + stime, in clock ticks) and /proc/<pid>/schedstat (nanoseconds)
over a quiet period. Limit: under 0.1% of one core."""

import argparse
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'e2e'))
from harness import Door, prog  # noqa: E402

LIMIT_PERCENT = 0.1
CASES = [('screen_demo', 'direct', 'Type a key:'),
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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--seconds', type=float, default=30)
    args = parser.parse_args()

    doors = []
    try:
        for name, line, ready in CASES:
            argv = [prog(name)] + (['fossil'] if line == 'fossil' else [])
            d = Door(argv, line=line, timeout=args.seconds + 30)
            d.caller.wait_for(ready)
            d.sysop.wait_for(ready)
            doors.append((name, line, d))
        time.sleep(0.5)  # let the first frame's flush settle
        before = [cpu_seconds(d.pid) for _, _, d in doors]
        started = time.monotonic()
        time.sleep(args.seconds)
        elapsed = time.monotonic() - started
        after = [cpu_seconds(d.pid) for _, _, d in doors]
        for _, _, d in doors:
            if not d.running():
                raise SystemExit('a program ended during the measurement')
    finally:
        for _, _, d in doors:
            d.close()

    worst = 0.0
    for (name, line, _), (t0, n0), (t1, n1) in zip(doors, before, after):
        percent = 100 * (t1 - t0) / elapsed
        precise = 100 * (n1 - n0) / elapsed
        worst = max(worst, percent, precise)
        print('idle_cpu %-11s %-6s %.3f%% of one core over %.0f s '
              '(stat %.0f ms, schedstat %.2f ms = %.4f%%)' % (
                  name, line, percent, elapsed, 1000 * (t1 - t0), 1000 * (n1 - n0), precise))
    verdict = 'ok' if worst < LIMIT_PERCENT else 'OVER THE LIMIT'
    print('idle_cpu worst %.4f%% (limit %.1f%%): %s' % (worst, LIMIT_PERCENT, verdict))
    return 0 if worst < LIMIT_PERCENT else 1


if __name__ == '__main__':
    sys.exit(main())
