#!/usr/bin/python3
"""msgform's cost per post as the base grows: 200 posts (real processes)
into JAM bases that already hold 0, 10,000 and 100,000 messages (each post
with an occurrence id of its own, as the poster gives it), side by
side with msgform's start alone (a run that ends at the missing letter).
Limit: 1.0 ms per post at 100,000 messages where msgform starts in 0.6 ms;
on a slower or busier machine, the start alone plus 0.4 ms.
NORVX_BENCH_MSGFORM names the msgform to run (the build's by default);
NORVX_BENCH_QUICK=1 takes small bases and few posts."""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'e2e'))
from harness import build_dir  # noqa: E402
from msgform_jam import read_base  # noqa: E402

LIMIT_MS = 1.0
OWN_WORK_MS = 0.4  # the limit above the start alone
QUICK = os.environ.get('NORVX_BENCH_QUICK') == '1'
POSTS = 5 if QUICK else 200
ROUNDS = 1 if QUICK else 3
SIZES = (0, 100) if QUICK else (0, 10000, 100000)
LETTER = ''.join(l + '\r\n' for l in ['NORVEX', 'Your reminder', '', 'Dentist at 10', '---',
                                      '* NORVEX *'])


def msgform():
    return os.environ.get('NORVX_BENCH_MSGFORM') or os.path.join(build_dir(), 'msgform', 'msgform')


def subfield(lo, data):
    return struct.pack('<HHI', lo, 0, len(data)) + data


def make_base(path, count):
    """A sound base of `count` messages, written directly."""
    text = b'NORVEX\rYour reminder\rDentist at 10\r'
    headers, index, texts = bytearray(), bytearray(), bytearray()
    for n in range(1, count + 1):
        fields = subfield(2, b'Norvex Reminders') + subfield(3, b'Pat %d' % n) + \
            subfield(6, b'Reminder')
        offset = 1024 + len(headers)
        headers += b'JAM\0' + struct.pack('<HHI', 1, 0, len(fields)) + \
            struct.pack('<16I', 0, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 0, 1700000000, 0, 1700000000,
                        n, 0x00800001, 0, len(texts), len(text), 0xFFFFFFFF, 0) + fields
        index += struct.pack('<II', 0x12345678, offset)
        texts += text
    block = b'JAM\0' + struct.pack('<5I', 1700000000, count, count, 0xFFFFFFFF, 1)
    with open(path + '.jhr', 'wb') as f:
        f.write(block.ljust(1024, b'\0') + headers)
    with open(path + '.jdx', 'wb') as f:
        f.write(index)
    with open(path + '.jdt', 'wb') as f:
        f.write(texts)
    open(path + '.jlr', 'wb').close()


def per_run_ms(argv, cwd, runs):
    """Each run with an occurrence id of its own, as the poster gives it: the
    post looks through the base's last 256 headers for it first."""
    best = None
    for r in range(ROUNDS):
        started = time.perf_counter()
        for i in range(runs):
            env = dict(os.environ, NORVX_POSTING_ID='20260305-%016x' % (r * runs + i))
            subprocess.run(argv, cwd=cwd, env=env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
        ms = (time.perf_counter() - started) * 1000 / runs
        best = ms if best is None else min(best, ms)
    return best


def main():
    directory = tempfile.mkdtemp(prefix='norvx-bench-')
    try:
        with open(os.path.join(directory, 'REMINDER.OUT'), 'w', newline='') as f:
            f.write(LETTER)
        start = per_run_ms([msgform(), '/LTR:missing.out', '/MSG:NONE', '/TO:Pat'], directory, POSTS)
        print('msgform start alone: %.2f ms' % start)
        status, figures = 0, []
        for size in SIZES:
            base = os.path.join(directory, 'B%d' % size)
            make_base(base, size)
            ms = per_run_ms([msgform(), '/LTR:reminder.out', '/MSG:B%d' % size, '/PRI', '/NET',
                             '/TO:Pat Caller'], directory, POSTS)
            with open(base + '.jdx', 'rb') as f:
                held = len(f.read()) // 8
            if held != size + POSTS * ROUNDS:
                raise SystemExit('base of %d: %d messages after the posts' % (size, held))
            # The independent reader still reads every message.
            messages = read_base(base)['messages']
            if len(messages) != held or messages[-1]['to'] != 'Pat Caller':
                raise SystemExit('base of %d: the JAM reader reads %d messages' % (size, len(messages)))
            figures.append(ms)
            print('post into a base of %6d messages: %.2f ms (%.2fx the start alone)'
                  % (size, ms, ms / start))
        limit = max(LIMIT_MS, start + OWN_WORK_MS)
        if figures[-1] > limit:
            status = 1
        print('{0:,} against an empty base: {1:.2f}x; limit {2:.2f} ms per post at {0:,}'
              .format(SIZES[-1], figures[-1] / figures[0], limit))
        return status
    finally:
        shutil.rmtree(directory, ignore_errors=True)


if __name__ == '__main__':
    sys.exit(main())
