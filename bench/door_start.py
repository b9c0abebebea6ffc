#!/usr/bin/python3
"""Wall time from the start of a local session (norvx NORVX.CFG LOCAL on a
pseudo-terminal) to the finished title screen: the continue prompt, the
screen's last text, arriving on the sysop's terminal. Limit: median under
10 ms."""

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
RUNS = 30
DONE = b'continue'
CFG = 'DOOR.SYS\r\nBench BBS\r\nPat\r\nSysop\r\nMAIN\r\nENGLISH\r\nU\r\n100\r\nY\r\nY\r\n'


def take_terminal():
    fcntl.ioctl(0, termios.TIOCSCTTY, 0)


def one_start(directory):
    master, slave = os.openpty()
    started = time.perf_counter()
    proc = subprocess.Popen([os.path.join(build_dir(), 'door', 'norvx'), 'NORVX.CFG', 'LOCAL'],
                            cwd=directory, stdin=slave, stdout=slave, stderr=slave,
                            start_new_session=True, preexec_fn=take_terminal, close_fds=True,
                            env=dict(os.environ, TERM='xterm'))
    got = b''
    try:
        while DONE not in got:
            if not select.select([master], [], [], 5)[0]:
                raise SystemExit('no title screen; got %r' % got[-200:])
            got += os.read(master, 65536)
        return (time.perf_counter() - started) * 1000
    finally:
        proc.terminate()
        proc.wait()
        os.close(master)
        os.close(slave)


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
