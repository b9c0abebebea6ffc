"""Each benchmark run once against a deliberately broken program must fail:
a benchmark that cannot fail measures nothing. Small sizes
(NORVX_BENCH_QUICK=1), so this runs with the tests."""

import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from harness import build_dir  # noqa: E402

BENCH = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'bench')

# Rewrites REMIND.DAT as a pass would, without the reminders dated today,
# and posts nothing.
REWRITE_ONLY_POSTER = r'''#!/usr/bin/python3
import datetime
today = datetime.date.today().strftime('%m-%d-%Y').encode()
lines = open('REMIND.DAT', 'rb').read().split(b'\r\n')[:-1]
kept = [lines[i:i + 4] for i in range(0, len(lines), 4) if lines[i] != today]
open('REMIND.DAT', 'wb').write(b''.join(b'\r\n'.join(r) + b'\r\n' for r in kept))
'''

# Draws just what the benchmarks wait for on the way to the message field
# of a new reminder, on NORVX_COM1; then echoes each key with a colour pair
# in front ("colour") or spins ("spin").
FIELD_DOOR = r'''#!/usr/bin/python3
import os, sys, tty
fd = os.open(os.environ['NORVX_COM1'], os.O_RDWR | os.O_NOCTTY)
tty.setraw(fd)
def at(row, col, text):
    os.write(fd, b'\x1b[%d;%dH' % (row, col) + text)
for row, col, text in ((23, 20, b'>> Press (ENTER) to continue <<'),
                       (11, 22, b'5) Change language'), (6, 10, b'Enter a reminder for:')):
    os.write(fd, b'\x1b[2J')
    at(row, col, text)
    os.read(fd, 1)
for row, length in ((3, 2), (4, 2), (5, 4)):
    at(row, 65, b'-' * length)
    for _ in range(length):
        os.read(fd, 1)
at(11, 9, b'-' * 61)
at(11, 9, b'')
while True:
    key = os.read(fd, 1)
    if sys.argv[1] == 'spin':
        os.write(fd, key)
        while True:
            pass
    os.write(fd, b'\x1b[1;37;44m' + key)
'''

# Says the word the door's prompt holds and ends.
CONTINUE_DOOR = "#!/bin/sh\nprintf 'Press (ENTER) to continue \\n'\n"


class BrokenProgramFailsTheBenchmark(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix='norvx-bench-check-')

    def tearDown(self):
        subprocess.run(['rm', '-rf', self.dir])

    def program(self, name, text):
        path = os.path.join(self.dir, name)
        with open(path, 'w') as f:
            f.write(text)
        os.chmod(path, 0o755)
        return path

    def fails(self, argv, why, **env):
        run = subprocess.run(argv, capture_output=True, text=True, timeout=60,
                             env=dict(os.environ, NORVX_BENCH_QUICK='1', **env))
        self.assertNotEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertIn(why, run.stdout + run.stderr)

    def bench(self, name):
        return [sys.executable, os.path.join(BENCH, name)]

    def test_a_poster_that_ends_at_once(self):
        self.fails(self.bench('remind_scale.py'), 'left a REMIND.DAT',
                   NORVX_BENCH_POSTER='/bin/true')

    def test_a_poster_that_never_runs_msgform(self):
        self.fails(self.bench('poster_pass.py'), 'ran MSGFORM 0 times for 1 due',
                   NORVX_BENCH_POSTER=self.program('norvxmsg', REWRITE_ONLY_POSTER))

    def test_a_door_that_only_says_continue(self):
        self.fails(self.bench('door_start.py'), 'ended before its title screen',
                   NORVX_BENCH_DOOR=self.program('norvx', CONTINUE_DOOR))

    def field_door(self, mode):
        return self.program('norvx_' + mode, FIELD_DOOR.replace('sys.argv[1]', repr(mode)))

    def test_a_door_that_echoes_more_than_the_key(self):
        self.fails(self.bench('key_echo_latency.py') + ['--line', 'pty'],
                   "echoed b'\\x1b[1;37;44ma', not b'a'",
                   NORVX_BENCH_DOOR=self.field_door('colour'))

    def test_a_door_that_spins_at_its_field(self):
        self.fails(self.bench('idle_cpu.py') + ['--line', 'pty'], 'is not asleep',
                   NORVX_BENCH_DOOR=self.field_door('spin'))

    def test_a_msgform_that_posts_nothing(self):
        for bench, why in (('msgform_post.py', 'the paired posts did not all reach the base'),
                           ('msgform_base_size.py', 'base of 0: 0 messages after the posts')):
            with self.subTest(bench):
                self.fails(self.bench(bench), why, NORVX_BENCH_MSGFORM='/bin/true')

    def test_a_loader_that_reads_nothing(self):
        broken = os.path.join(build_dir(), 'bench', 'bench_language_load_broken')
        if not os.path.exists(broken):
            self.skipTest('built without the benchmarks (NORVX_BENCH=OFF)')
        self.fails([broken], 'not as in')


if __name__ == '__main__':
    unittest.main()
