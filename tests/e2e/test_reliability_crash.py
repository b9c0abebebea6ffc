"""A door or the poster killed (SIGKILL) at every file call of a REMIND.DAT
rewrite: the file is always whole, the old one or the new one; what a
killed rewrite leaves behind in REMIND.TMP hides no reminder from the next
session or pass. Passes posting into a real JAM base through msgform,
killed at random moments and right after msgform returned, pass after
pass: after one clean pass every reminder is in the base exactly once."""

import glob
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from door_session import Scratch, command, leave, record, to_menu  # noqa: E402
from faults import calls, strace_argv, traced_door  # noqa: E402
from harness import _faketime_library, build_dir  # noqa: E402
from msgform_jam import link_as_msgform, read_base, recognises_repeats  # noqa: E402

OWN = [record('03-0%d-2030' % i, command('Pat Caller'), 'pat %d' % i) for i in (1, 2)]
OTHERS = [record('07-0%d-2030' % i, command('LEE'), 'for lee %d' % i) for i in range(1, 40)]
OLD = OTHERS[0] + OWN[0] + ''.join(OTHERS[1:20]) + OWN[1] + ''.join(OTHERS[20:])
NEW = OTHERS[0] + ''.join(OTHERS[1:20]) + ''.join(OTHERS[20:])
FILES = ('REMIND.DAT', 'REMIND.TMP', 'REMIND.LCK')


# A file large enough that reading and writing it take a while, so that a
# kill at a random moment may land inside either.
BIG_OLD = ''.join(OTHERS) * 400 + OWN[0]
BIG_NEW = ''.join(OTHERS) * 400


def answer(c, text, key):
    c.wait_until(lambda: any(text in line for line in c.lines()) and
                 'this reminder?' in c.text(c.cursor()[0]))
    c.send(key)


def delete_own(d, texts=('pat 1', 'pat 2')):
    """Reviews his own and deletes them; True when the review came to its
    end, False when the door was killed on the way."""
    c = d.caller
    to_menu(d)
    c.send('3')
    for text in texts:
        answer(c, text, '1')
    c.wait_until(lambda: not d.running() or 'to continue' in c.text(23), timeout=10)
    return d.running()


class KilledRewrite(unittest.TestCase):
    def setUp(self):
        self.s = Scratch()
        self.addCleanup(self.s.remove)
        self.s.configure(log='N')
        self.s.caller('Pat Caller', 10)

    def fresh(self):
        with open(self.s.path('REMIND.DAT'), 'w', newline='') as f:
            f.write(OLD)
        for name in ('REMIND.TMP', 'REMIND.LCK'):
            if self.s.exists(name):
                os.remove(self.s.path(name))

    def rewrite_points(self):
        """Every traced call from the review's last lock on: the rewrite."""
        self.fresh()
        out = tempfile.mktemp(prefix='norvx-strace-')
        self.addCleanup(lambda: os.path.exists(out) and os.remove(out))
        d = traced_door(self.s, FILES, out=out, timeout=20)
        self.addCleanup(d.close)
        self.assertTrue(delete_own(d))
        d.caller.send('x')
        self.assertEqual(leave(d), 0)
        self.assertEqual(self.s.read('REMIND.DAT'), NEW)
        traced = calls(out)
        start = max(i for i, (name, _, _) in enumerate(traced) if name == 'flock')
        points = [(name, n) for name, n, _ in traced[start:]]
        self.assertIn(('rename', 1), points)
        return points

    def test_a_kill_at_any_call_leaves_the_old_or_the_new_file(self):
        left_behind = []
        for name, n in self.rewrite_points():
            with self.subTest(call=name, number=n):
                self.fresh()
                d = traced_door(self.s, FILES, inject='%s:signal=KILL:when=%d' % (name, n),
                                timeout=20)
                try:
                    self.assertFalse(delete_own(d), 'not killed')
                    self.assertEqual(d.wait_exit(), -9)
                finally:
                    d.close()
                self.assertIn(self.s.read('REMIND.DAT'), (OLD, NEW))
                if self.s.exists('REMIND.TMP'):
                    left_behind.append((name, n))
                    self.next_session_sees_everything()
        # A kill between the temporary's creation and the rename leaves it.
        self.assertTrue(left_behind)

    def next_session_sees_everything(self):
        """After a kill: the caller deletes what is left of his own (one
        saved again meanwhile if the kill came after the rename); the file
        then holds exactly the others, and no temporary is left."""
        texts = ('pat 1', 'pat 2')
        if self.s.read('REMIND.DAT') == NEW:
            with open(self.s.path('REMIND.DAT'), 'a', newline='') as f:
                f.write(OWN[0])
            texts = ('pat 1',)
        d = self.s.start(timeout=20)
        try:
            self.assertTrue(delete_own(d, texts))
            d.caller.send('x')
            self.assertEqual(leave(d), 0)
        finally:
            d.close()
        self.assertEqual(self.s.read('REMIND.DAT'), NEW)
        self.assertFalse(self.s.exists('REMIND.TMP'))

    def test_kills_at_random_moments_of_a_large_rewrite(self):
        rng = random.Random(11)
        took = None
        outcomes = {BIG_OLD: 0, BIG_NEW: 0}
        for attempt in range(25):
            with open(self.s.path('REMIND.DAT'), 'w', newline='') as f:
                f.write(BIG_OLD)
            d = self.s.start(timeout=20)
            try:
                to_menu(d)
                d.caller.send('3')
                answer(d.caller, 'pat 1', '')
                started = time.monotonic()
                d.caller.send('1')
                if took is None:  # the first one runs through, to time it
                    d.caller.wait_for('to continue', row=23, timeout=10)
                    took = time.monotonic() - started
                    continue
                time.sleep(rng.uniform(0, took * 1.2))
                os.kill(d.pid, signal.SIGKILL)
                d.wait_exit()
            finally:
                d.close()
            text = self.s.read('REMIND.DAT')
            self.assertIn(text, (BIG_OLD, BIG_NEW), 'attempt %d' % attempt)
            outcomes[text] += 1
        sys.stderr.write('random kills: %d left the old file, %d the new\n' % (
            outcomes[BIG_OLD], outcomes[BIG_NEW]))


POSTER_TODAY = '@2030-05-06 02:00:00'
DUE = [record('05-06-2030', command('Pat Caller'), 'due %d' % i) for i in (1, 2)]
MONTHLY = record('ALL-06-2030', command('ALL'), 'monthly')
POSTER_OLD = OTHERS[0] + DUE[0] + MONTHLY + ''.join(OTHERS[1:30]) + DUE[1]
POSTER_NEW = OTHERS[0] + MONTHLY + ''.join(OTHERS[1:30])


class KilledPoster(unittest.TestCase):
    def setUp(self):
        self.s = Scratch()
        self.addCleanup(self.s.remove)
        self.s.configure()
        self.bin = tempfile.mkdtemp(prefix='norvx-bin-')
        self.addCleanup(shutil.rmtree, self.bin, True)
        with open(os.path.join(self.bin, 'MSGFORM'), 'w') as f:
            f.write('#!/bin/sh\nexit 0\n')
        os.chmod(os.path.join(self.bin, 'MSGFORM'), 0o755)

    def fresh(self):
        with open(self.s.path('REMIND.DAT'), 'w', newline='') as f:
            f.write(POSTER_OLD)
        for name in ('REMIND.TMP', 'REMIND.LCK'):
            if self.s.exists(name):
                os.remove(self.s.path(name))

    def run_poster(self, inject=None, out='/dev/null', traced=True):
        faketime = sorted(glob.glob('/usr/lib/*/faketime/libfaketime.so.1'))[:1]
        env = dict(os.environ, PATH=self.bin + ':/usr/bin:/bin', FAKETIME=POSTER_TODAY,
                   LD_PRELOAD=' '.join(faketime))
        argv = [os.path.join(build_dir(), 'poster', 'norvxmsg')]
        if traced:
            argv = strace_argv(argv, self.s.dir, FILES, inject, out, follow=False)
        return subprocess.run(argv, cwd=self.s.dir, env=env, stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              timeout=60).returncode

    def test_a_kill_at_any_call_of_its_rewrite_leaves_the_old_or_the_new_file(self):
        self.fresh()
        out = tempfile.mktemp(prefix='norvx-strace-')
        self.addCleanup(lambda: os.path.exists(out) and os.remove(out))
        self.assertEqual(self.run_poster(out=out), 0)
        self.assertEqual(self.s.read('REMIND.DAT'), POSTER_NEW)
        traced = calls(out)
        start = max(i for i, (name, _, _) in enumerate(traced) if name == 'flock')
        points = [(name, n) for name, n, _ in traced[start:]]
        self.assertIn(('rename', 1), points)
        left_behind = 0
        for name, n in points:
            with self.subTest(call=name, number=n):
                self.fresh()
                self.assertEqual(self.run_poster('%s:signal=KILL:when=%d' % (name, n)),
                                 -signal.SIGKILL)
                self.assertIn(self.s.read('REMIND.DAT'), (POSTER_OLD, POSTER_NEW))
                if self.s.exists('REMIND.TMP'):
                    left_behind += 1
                    # The next pass posts again what the killed one had not
                    # dropped yet, and its rewrite takes the temporary's place.
                    self.assertEqual(self.run_poster(traced=False), 0)
                    self.assertEqual(self.s.read('REMIND.DAT'), POSTER_NEW)
                    self.assertFalse(self.s.exists('REMIND.TMP'))
        self.assertGreater(left_behind, 0)


NIGHT = '@2026-03-05 00:05:00'
DATED = [record('03-05-2026', command('USER %d' % i, 'GENERAL'), 'for user %d' % i) for i in range(50)]
MONTHLY = [record('ALL-05-1996', command('MONTH %d' % i, 'GENERAL'), 'monthly %d' % i) for i in range(10)]
NO_REPEATS = ('msgform does not yet recognise a repeat by NORVX_POSTING_ID, so a pass killed '
              'between its return and the journal line posts that one again')


class KilledPasses(unittest.TestCase):
    def setUp(self):
        self.s = Scratch()
        self.addCleanup(self.s.remove)
        self.s.configure(base='GENERAL')
        self.bin = tempfile.mkdtemp(prefix='norvx-bin-')
        self.addCleanup(shutil.rmtree, self.bin, True)
        link_as_msgform(self.bin)
        self.bases = os.path.join(self.s.dir, 'msgs')
        os.mkdir(self.bases)
        with open(self.s.path('REMIND.DAT'), 'w', newline='') as f:
            f.write(''.join(a + b for a, b in zip(DATED, MONTHLY + [''] * 40)))

    def env(self):
        """A cron job's bare environment, the clock at the night's pass."""
        return {'PATH': self.bin + ':/usr/bin:/bin', 'HOME': self.s.dir,
                'MSGFORM_BASEDIR': self.bases, 'LD_PRELOAD': _faketime_library(), 'FAKETIME': NIGHT}

    def start(self, argv=None):
        return subprocess.Popen(argv or [os.path.join(build_dir(), 'poster', 'norvxmsg')],
                                cwd=self.s.dir, env=self.env(), stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def assert_each_once_after_a_clean_pass(self, repeats_allowed=0):
        self.assertEqual(self.start().wait(timeout=120), 0)
        got = sorted(m['to'] for m in read_base(os.path.join(self.bases, 'GENERAL'))['messages'])
        expected = sorted(['USER %d' % i for i in range(50)] + ['MONTH %d' % i for i in range(10)])
        if repeats_allowed:
            self.assertEqual(sorted(set(got)), expected)
            self.assertLessEqual(len(got) - len(expected), repeats_allowed, got)
        else:
            self.assertEqual(got, expected)
        self.assertEqual(self.s.read('REMIND.DAT'), ''.join(MONTHLY))
        # And a pass later the same night posts nothing more.
        self.assertEqual(self.start().wait(timeout=120), 0)
        self.assertEqual(len(read_base(os.path.join(self.bases, 'GENERAL'))['messages']), len(got))

    def test_killed_at_random_moments_pass_after_pass(self):
        # Without msgform's part, a kill may still land between its return
        # and the journal line: at most that one posting per kill is repeated.
        kills = 12
        allowed = 0 if recognises_repeats() else kills
        seed = random.randrange(1 << 30)
        rnd = random.Random(seed)
        for _ in range(kills):  # a whole pass takes about a tenth of a second
            p = self.start()
            time.sleep(rnd.uniform(0.0, 0.15))
            p.kill()
            p.wait()
        with self.subTest(seed=seed):
            self.assert_each_once_after_a_clean_pass(allowed)

    def test_killed_right_after_msgform_returned(self):
        if not recognises_repeats():
            self.skipTest(NO_REPEATS)
        # The journal is opened once to be read, then for each line: a kill at
        # its n-th opening comes after the (n-1)-th posting, before its line.
        for n in (2, 3, 7, 20):
            argv = strace_argv([os.path.join(build_dir(), 'poster', 'norvxmsg')], self.s.dir,
                               ['NORVXMSG.JNL'], 'openat:signal=KILL:when=%d' % n, follow=False)
            self.assertEqual(self.start(argv).wait(timeout=120), -signal.SIGKILL)
        self.assert_each_once_after_a_clean_pass()


if __name__ == '__main__':
    unittest.main()
