#!/usr/bin/python3
"""Wall time from the start of a local session (norvx NORVX.CFG LOCAL on a
pseudo-terminal) to the finished title screen: the continue prompt, the
screen's last text, arriving on the sysop's terminal. Limit: median under
10 ms.

The screen is finished when the prompt has come and the output ends with
the title's last bytes: the cursor put back on the prompt and shown. A
door that ends before that fails the benchmark. NORVX_BENCH_DOOR names
the door to run (the build's norvx by default); NORVX_BENCH_QUICK=1 takes
three runs."""

import fcntl
import glob
import os
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import termios
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'e2e'))
from harness import build_dir  # noqa: E402

LIMIT_MS = 10.0
RUNS = 3 if os.environ.get('NORVX_BENCH_QUICK') == '1' else 30
PROMPT = b') to continue '
# After the status line the door puts the cursor back after the prompt
# (row 23, column 55) and shows it: the title's last bytes.
LAST_BYTES = b'\x1b[23;55H\x1b[?25h'
CFG = 'DOOR.SYS\r\nBench BBS\r\nPat\r\nSysop\r\nMAIN\r\nENGLISH\r\nU\r\n100\r\nY\r\nY\r\n'


def take_terminal():
    fcntl.ioctl(0, termios.TIOCSCTTY, 0)


def door_program():
    return os.environ.get('NORVX_BENCH_DOOR') or os.path.join(build_dir(), 'door', 'norvx')


def finished(got):
    return PROMPT in got and got.endswith(LAST_BYTES)


def one_start(directory):
    master, slave = os.openpty()
    started = time.perf_counter()
    proc = subprocess.Popen([door_program(), 'NORVX.CFG', 'LOCAL'],
                            cwd=directory, stdin=slave, stdout=slave, stderr=slave,
                            start_new_session=True, preexec_fn=take_terminal, close_fds=True,
                            env=dict(os.environ, TERM='xterm'))
    # Only the door holds the terminal now: its end reads as an error.
    os.close(slave)
    got = b''
    try:
        while not finished(got):
            if not select.select([master], [], [], 5)[0]:
                raise SystemExit('no title screen; got %r' % got[-200:])
            try:
                got += os.read(master, 65536)
            except OSError:
                raise SystemExit('the door ended before its title screen; got %r' % got[-200:])
        return (time.perf_counter() - started) * 1000
    finally:
        proc.terminate()
        proc.wait()
        os.close(master)


def main():
    directory = tempfile.mkdtemp(prefix='norvx-bench-')
    try:
        for f in glob.glob(os.path.join(build_dir(), 'languages', 'ENGLISH.*')):
            shutil.copy(f, directory)
        with open(os.path.join(directory, 'NORVX.CFG'), 'w', newline='') as f:
            f.write(CFG)
        with open(os.path.join(directory, 'GOODUSER.TXT'), 'w', newline='') as f:
            f.write('Bench user\r\n')
        one_start(directory)  # warm the page cache
        times = [one_start(directory) for _ in range(RUNS)]
    finally:
        shutil.rmtree(directory, ignore_errors=True)
    median = statistics.median(times)
    print('door start to title screen: median %.2f ms, min %.2f ms, max %.2f ms over %d runs '
          '(limit %.0f ms)' % (median, min(times), max(times), RUNS, LIMIT_MS))
    return 0 if median < LIMIT_MS else 1


if __name__ == '__main__':
    sys.exit(main())
