"""A sysop's nightly run: NORVXMSG under faketime posts the reminders due
today through their stored MSGFORM lines, which run our msgform (on PATH
as MSGFORM); the messages are then read out of the JAM base by an
independent reader."""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from door_session import Scratch, command, record  # noqa: E402
from harness import Door, _faketime_library  # noqa: E402
from msgform_jam import link_as_msgform, local_now, read_base, written  # noqa: E402
from test_poster import letter, norvxmsg  # noqa: E402

TODAY = '@2026-03-05 02:00:00'


class NightlyRun(unittest.TestCase):
    def setUp(self):
        self.s = Scratch()
        self.addCleanup(self.s.remove)
        self.bin = tempfile.mkdtemp(prefix='norvx-bin-')
        self.addCleanup(shutil.rmtree, self.bin, True)
        link_as_msgform(self.bin)
        self.bases = os.path.join(self.s.dir, 'msgs')
        os.mkdir(self.bases)
        self.s.configure(base='GENERAL')

    def run_poster(self):
        env = {'PATH': self.bin + ':/usr/bin:/bin', 'MSGFORM_BASEDIR': self.bases}
        with Door([norvxmsg()], cwd=self.s.dir, line='none', faketime=TODAY, env=env) as d:
            d.sysop.wait_for("posting today's reminders")
            d.sysop.wait_for('not posted 0')  # the pass's last line
            self.assertEqual(d.wait_exit(), 0)
            return [l.rstrip() for l in d.sysop.lines()]

    def messages(self):
        return read_base(os.path.join(self.bases, 'GENERAL'))['messages']

    def test_due_reminders_become_messages_in_the_jam_base(self):
        base = 'GENERAL'
        kept = [record('03-06-2026', command('Pat Caller', base), 'tomorrow'),
                record('03-04-2026', command('Pat Caller', base), 'yesterday'),
                record('ALL-05-1996', command('ALL', base), 'monthly today', 'GERMAN')]
        due = [record('03-05-2026', command('Pat Caller', base), 'Dentist at 10'),
               record('05.03.2026', command('JOHN SMITH', base), 'dotted today', 'FRENCH')]
        with open(self.s.path('REMIND.DAT'), 'wb') as f:
            f.write(''.join([kept[0], due[0], kept[1], kept[2], due[1]]).encode('cp437'))
        started = local_now()
        screen = self.run_poster()
        ended = local_now()
        # msgform says nothing when it posts; the pass says what it did.
        self.assertEqual(screen[1:], ['03-05-2026 02:00 posted 3, not posted 0'] + [''] * 23)

        got = self.messages()
        self.assertEqual([(m['number'], m['from'], m['to'], m['subj'], m['private']) for m in got], [
            (1, 'Norvex Reminders', 'Pat Caller', 'Reminder', True),
            (2, 'Norvex Reminders', 'ALL', 'Reminder', False),
            (3, 'Norvex Reminders', 'JOHN SMITH', 'Reminder', True),
        ])
        # The letter's text in the reminder's own language, lines as the reader gives them.
        for m, (language, message) in zip(got, [('ENGLISH', 'Dentist at 10'),
                                                ('GERMAN', 'monthly today'),
                                                ('FRENCH', 'dotted today')]):
            self.assertEqual(m['text'], letter(language, message).replace('\r\n', '\n'))
            # msgform's own clock: the poster's is faked.
            self.assertTrue(started <= written(m) <= ended, (started, written(m), ended))
        self.assertEqual(self.s.read('REMIND.DAT'), ''.join(kept))

        # Later the same night nothing is posted again, the monthly reminder neither.
        self.run_poster()
        self.assertEqual(len(self.messages()), 3)
        self.assertEqual(read_base(os.path.join(self.bases, 'GENERAL'))['fixed']['activemsgs'], 3)

    def test_a_name_a_caller_typed_is_only_ever_a_name(self):
        names = ['X; touch pwned1', '$(touch pwned2)', '`touch pwned3`', 'A && touch pwned4']
        with open(self.s.path('REMIND.DAT'), 'wb') as f:
            f.write(''.join(record('03-05-2026', command(n, 'GENERAL'), 'm') for n in names)
                    .encode('cp437'))
        self.run_poster()
        self.assertEqual([m['to'] for m in self.messages()], names)
        for d in (self.s.dir, self.bases, self.bin):
            self.assertEqual([n for n in os.listdir(d) if n.startswith('pwned')], [], d)

    def bare_env(self):
        """A cron job's environment, the clock set to the night of TODAY."""
        return {'PATH': self.bin + ':/usr/bin:/bin', 'HOME': self.s.dir, 'LOGNAME': 'root',
                'SHELL': '/bin/sh', 'MSGFORM_BASEDIR': self.bases,
                'LD_PRELOAD': _faketime_library(), 'FAKETIME': TODAY}

    def test_two_passes_at_once_post_every_reminder_once_to_its_own_addressee(self):
        count = 200
        with open(self.s.path('REMIND.DAT'), 'wb') as f:
            f.write(''.join(record('03-05-2026', command('USER %d' % i, 'GENERAL'),
                                   'private text of USER %d' % i) for i in range(count))
                    .encode('cp437'))
        # The cron line and the BBS event: the second starts while the first posts.
        first = subprocess.Popen([norvxmsg()], cwd=self.s.dir, env=self.bare_env(),
                                 stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        jdx = os.path.join(self.bases, 'GENERAL.jdx')
        while not (os.path.exists(jdx) and os.path.getsize(jdx) > 0):
            self.assertIsNone(first.poll(), 'the first pass ended before it posted')
            time.sleep(0.002)
        second = subprocess.run([norvxmsg()], cwd=self.s.dir, env=self.bare_env(),
                                capture_output=True, timeout=30)
        self.assertIsNone(first.poll(), 'the second pass did not overlap the first')
        self.assertEqual(second.returncode, 1)
        self.assertIn(b'another pass is running in this directory', second.stderr)
        self.assertEqual(first.wait(timeout=60), 0, first.stderr.read())
        first.stderr.close()

        got = self.messages()
        self.assertEqual(sorted(m['to'] for m in got), sorted('USER %d' % i for i in range(count)))
        for m in got:
            self.assertIn('private text of %s\n' % m['to'], m['text'])
            self.assertTrue(m['private'])
        self.assertEqual(self.s.read('REMIND.DAT'), '')

    def test_a_failing_msgform_leaves_the_reminder_for_the_next_run(self):
        due = record('03-05-2026', command('Pat Caller', 'GENERAL'), 'stays')
        with open(self.s.path('REMIND.DAT'), 'wb') as f:
            f.write(due.encode('cp437'))
        with open(os.path.join(self.bases, 'GENERAL.jhr'), 'wb') as f:
            f.write(b'a sysop\'s notes, not a base')
        done = subprocess.run([norvxmsg()], cwd=self.s.dir, env=self.bare_env(),
                              capture_output=True, timeout=30)
        self.assertEqual(done.returncode, 1)
        self.assertIn(b'not a JAM message base', done.stderr)
        self.assertIn(b'was not posted: MSGFORM ended with exit status 1', done.stderr)
        self.assertEqual(self.s.read('REMIND.DAT'), due)
        log = self.s.read('NORVX.LOG')
        self.assertIn('not posted: MSGFORM ended with exit status 1', log)
        self.assertIn('Posting done: 0 reminder(s) posted, 1 not posted', log)

        os.remove(os.path.join(self.bases, 'GENERAL.jhr'))
        done = subprocess.run([norvxmsg()], cwd=self.s.dir, env=self.bare_env(),
                              capture_output=True, timeout=30)
        self.assertEqual((done.returncode, done.stderr), (0, b''))
        self.assertEqual([m['to'] for m in self.messages()], ['Pat Caller'])
        self.assertEqual(self.s.read('REMIND.DAT'), '')

    def test_the_command_as_stored_reaches_msgform_as_stored(self):
        # A hand-edited line in lower case, a name with inner blanks; only
        # the upper-case MSGFORM is installed.
        lines = [record('03-05-2026', command('Pat  Two  Blanks', 'GENERAL'), 'two blanks'),
                 record('03-05-2026', 'msgform /ltr:reminder.out /msg:GENERAL /pri /net /to:lee  low',
                        'lower case')]
        with open(self.s.path('REMIND.DAT'), 'wb') as f:
            f.write(''.join(lines).encode('cp437'))
        self.run_poster()
        self.assertEqual([m['to'] for m in self.messages()], ['Pat  Two  Blanks', 'lee  low'])
        self.assertEqual(self.s.read('REMIND.DAT'), '')


if __name__ == '__main__':
    unittest.main()
