"""NORVXMSG's nightly pass end to end: the real program under faketime in a
scratch directory, with a stand-in MSGFORM on PATH that records its
arguments and a copy of the letter."""

import json
import os
import subprocess
import sys
import tempfile
import shutil
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from door_session import Scratch, command, record  # noqa: E402
from harness import Door, build_dir  # noqa: E402

TODAY = '@2026-03-05 02:00:00'
TIME = r'\d\d:\d\d:\d\d'
REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# Records argv and the letter as it is while it runs; with SAVE_DURING set,
# also saves a reminder the way a door node does, under REMIND.LCK.
STAND_IN = r'''#!/usr/bin/python3
import fcntl, json, os, sys
letter = None
for name in os.listdir('.'):
    if name.lower() == 'reminder.out':
        with open(name, 'rb') as f:
            letter = f.read().decode('latin-1')
with open(os.environ['POSTED'], 'a') as f:
    f.write(json.dumps({'argv': [a.encode('utf-8', 'surrogateescape').decode('latin-1')
                                 for a in sys.argv[1:]], 'letter': letter}) + '\n')
if os.environ.get('SAVE_DURING'):
    with open('REMIND.LCK', 'a') as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        with open('REMIND.DAT', 'ab') as f:
            f.write(os.environ['SAVE_DURING'].encode('latin-1'))
sys.exit(int(os.environ.get('EXIT_STATUS', '0')))
'''


def norvxmsg():
    return os.path.join(build_dir(), 'poster', 'norvxmsg')


def lng_texts(language):
    """Texts by number from a shipped .lng source, as code page 437 text."""
    texts = [None]
    with open(os.path.join(REPO, 'languages', language + '.lng'), 'rb') as f:
        for line in f.read().split(b'\r\n'):
            if not line or line.startswith(b';'):
                continue
            body = line[line.index(b'"') + 1:]
            texts.append(body[:body.index(b'",')].rstrip(b' ').decode('cp437'))
    return texts


def letter(language, message):
    t = lng_texts(language)
    lines = ['NORVEX', t[40], ' ' + '_' * 24, '/\\' + ' ' * 23 + '\\', t[41],
             '  |' + ' ' * 23 + '|', t[42], '  |   ' + '_' * 20 + '|_',
             '   \\_/' + '_' * 21 + '/', '', ' ' * 30 + '-=' * 9 + '-', message, '',
             '---', '* NORVEX *']
    return ''.join(l + '\r\n' for l in lines)


class Poster(unittest.TestCase):
    def setUp(self):
        self.s = Scratch()
        self.addCleanup(self.s.remove)
        self.bin = tempfile.mkdtemp(prefix='norvx-bin-')
        self.addCleanup(shutil.rmtree, self.bin, True)
        self.posted_file = os.path.join(self.bin, 'posted.jsonl')
        self.stand_in = os.path.join(self.bin, 'MSGFORM')
        with open(self.stand_in, 'w') as f:
            f.write(STAND_IN)
        os.chmod(self.stand_in, 0o755)
        self.s.configure()

    def reminders(self, *records):
        with open(self.s.path('REMIND.DAT'), 'wb') as f:
            f.write(''.join(records).encode('cp437'))

    def run_poster(self, env=None, path=None, expect="posting today's reminders"):
        """Runs the pass on a pseudo-terminal; the screen's lines once
        `expect` is on it."""
        full_env = {'PATH': (path if path is not None else self.bin) + ':/usr/bin:/bin',
                    'POSTED': self.posted_file}
        full_env.update(env or {})
        with Door([norvxmsg()], cwd=self.s.dir, line='none', faketime=TODAY,
                  env=full_env) as d:
            d.sysop.wait_for(expect)
            self.assertEqual(d.wait_exit(), 0)
            return [l.rstrip() for l in d.sysop.lines()]

    def posted(self):
        if not os.path.exists(self.posted_file):
            return []
        with open(self.posted_file) as f:
            return [json.loads(l) for l in f]

    def log_lines(self):
        lines = self.s.read('NORVX.LOG').split('\r\n')
        self.assertEqual(lines[-1], '')
        return lines[:-1]

    def assertLog(self, shapes):
        lines = self.log_lines()
        self.assertEqual(len(lines), len(shapes), lines)
        for line, shape in zip(lines, shapes):
            self.assertRegex(line, '^' + shape + '$')

    def test_a_nightly_run(self):
        kept = [record('03-06-2026', command('Pat Caller'), 'tomorrow'),
                record('03-04-2026', command('Pat Caller'), 'yesterday'),
                record('ALL-05-1996', command('ALL'), 'monthly today', 'GERMAN'),
                record('ALL-06-1996', command('ALL'), 'monthly tomorrow'),
                record('05.ALL.1996', command('ALL'), 'dotted monthly', 'FRENCH')]
        self.reminders(kept[0], record('03-05-2026', command('Pat Caller'), 'Dentist at 10'),
                       kept[1], kept[2], kept[3],
                       record('05.03.2026', command('JOHN SMITH', 'MY BASE'), 'dotted today'),
                       kept[4])
        screen = self.run_poster()
        self.assertEqual(screen[0], "Norvex: posting today's reminders...")
        self.assertEqual(screen[1:], [''] * 24)

        posted = self.posted()
        self.assertEqual([p['argv'] for p in posted], [
            ['/LTR:reminder.out', '/MSG:MAIN', '/PRI', '/NET', '/TO:Pat', 'Caller'],
            ['/LTR:reminder.out', '/MSG:MAIN', '/NET', '/TO:ALL'],
            ['/LTR:reminder.out', '/MSG:MY', 'BASE', '/PRI', '/NET', '/TO:JOHN', 'SMITH'],
            ['/LTR:reminder.out', '/MSG:MAIN', '/NET', '/TO:ALL'],
        ])
        # Byte for byte, each in its own reminder's language.
        self.assertEqual(posted[0]['letter'].encode('latin-1'),
                         letter('ENGLISH', 'Dentist at 10').encode('cp437'))
        self.assertEqual(posted[1]['letter'].encode('latin-1'),
                         letter('GERMAN', 'monthly today').encode('cp437'))
        self.assertEqual(posted[3]['letter'].encode('latin-1'),
                         letter('FRENCH', 'dotted monthly').encode('cp437'))
        self.assertNotEqual(lng_texts('GERMAN')[40], lng_texts('ENGLISH')[40])

        self.assertEqual(self.s.read('REMIND.DAT'), ''.join(kept))
        for gone in ('REMINDER.OUT', 'REMIND.TMP'):
            self.assertFalse(self.s.exists(gone), gone)
        self.assertLog([
            r'={70}', r'03-05-2026  02:00:0\d  Reminder posting run',
            r' {12}%s  Pat Caller ' % TIME, r' {22}Dentist at 10',
            r' {12}%s  ALL ' % TIME, r' {22}monthly today',
            r' {12}%s  JOHN SMITH ' % TIME, r' {22}dotted today',
            r' {12}%s  ALL ' % TIME, r' {22}dotted monthly',
            r' {12}%s  Posting done: 4 reminder\(s\) posted' % TIME,
        ])

        # Later the same night only the monthly ones are due again.
        self.run_poster()
        self.assertEqual(len(self.posted()), 6)
        self.assertEqual(self.s.read('REMIND.DAT'), ''.join(kept))
        self.assertRegex(self.log_lines()[-1], 'Posting done: 2 reminder')

    def test_no_file_an_empty_file_and_logging_off(self):
        self.run_poster()
        self.assertFalse(self.s.exists('REMIND.DAT'))
        self.assertFalse(self.s.exists('REMIND.TMP'))
        self.assertRegex(self.log_lines()[-1], r'^ {12}%s  Posting done: 0 reminder\(s\) posted$' % TIME)

        self.reminders()
        self.run_poster()
        self.assertEqual(self.s.read('REMIND.DAT'), '')
        self.assertRegex(self.log_lines()[-1], 'Posting done: 0 reminder')
        self.assertEqual(len(self.log_lines()), 6)
        self.assertEqual(self.posted(), [])

        os.remove(self.s.path('NORVX.LOG'))
        self.s.configure(log='yes')
        self.reminders(record('03-05-2026', command('ALL'), 'posted unlogged'))
        self.run_poster()
        self.assertEqual(len(self.posted()), 1)
        self.assertFalse(self.s.exists('NORVX.LOG'))
        self.assertEqual(self.s.read('REMIND.DAT'), '')

    def test_a_record_cut_short_at_the_end(self):
        whole = record('03-05-2026', command('ALL'), 'before the cut')
        self.reminders(whole, '03-05-2026\r\nENGLISH\r\n')
        before = self.s.read('REMIND.DAT')
        screen = self.run_poster(expect='left as it was')
        self.assertEqual(len(self.posted()), 1)
        self.assertEqual(self.s.read('REMIND.DAT'), before)
        self.assertIn('REMIND.DAT ends inside a record', '\n'.join(screen))
        lines = self.log_lines()
        self.assertRegex(lines[-2], r'^ {12}%s  REMIND.DAT ends inside a record' % TIME)
        self.assertRegex(lines[-1], 'Posting done: 1 reminder')

    def test_names_a_caller_typed_are_never_interpreted(self):
        plain = ['X; touch pwned1', '$(touch pwned2)', '`touch pwned3`', 'A && touch pwned4',
                 "'; touch pwned7 #"]
        refused = ['A | touch pwned5', 'A > pwned6']
        self.reminders(*[record('03-05-2026', command(n), 'm') for n in plain + refused])
        screen = self.run_poster(expect='pwned6 was not posted')
        posted = self.posted()
        self.assertEqual([' '.join(p['argv'][4:]) for p in posted],
                         ['/TO:' + n for n in plain])
        self.assertEqual(posted[0]['argv'][4:], ['/TO:X;', 'touch', 'pwned1'])
        for where in (self.s.dir, self.bin, os.getcwd(), '/tmp'):
            self.assertEqual([f for f in os.listdir(where) if f.startswith('pwned')], [], where)
        # The refused two stay, uncounted, and the log says why.
        self.assertEqual(self.s.read('REMIND.DAT'),
                         ''.join(record('03-05-2026', command(n), 'm') for n in refused))
        log = self.log_lines()
        self.assertEqual(log.count(' ' * 22 + 'not posted: the command holds a redirection or '
                                   'pipe character'), 2)
        self.assertRegex(log[-1], 'Posting done: 5 reminder')
        self.assertIn('A | touch pwned5 was not posted', '\n'.join(screen))

    def test_a_program_that_cannot_be_started_posts_nothing(self):
        due = record('03-05-2026', command('Pat Caller'), 'stays')
        for how in ('missing', 'not executable'):
            with self.subTest(how):
                self.reminders(due)
                if how == 'missing':
                    self.run_poster(path=self.s.dir, expect='was not posted')
                else:
                    os.chmod(self.stand_in, 0o644)
                    self.run_poster(expect='was not posted')
                self.assertEqual(self.posted(), [])
                self.assertEqual(self.s.read('REMIND.DAT'), due)
                self.assertFalse(self.s.exists('REMINDER.OUT'))
                log = self.log_lines()
                self.assertEqual(log[-2], ' ' * 22 + 'not posted: MSGFORM could not be started '
                                 '(not found on PATH, or not executable)')
                self.assertRegex(log[-1], 'Posting done: 0 reminder')

    def test_its_exit_status_is_not_checked(self):
        self.reminders(record('03-05-2026', command('ALL'), 'm'))
        self.run_poster(env={'EXIT_STATUS': '7'})
        self.assertEqual(len(self.posted()), 1)
        self.assertEqual(self.s.read('REMIND.DAT'), '')

    def test_a_reminder_saved_during_the_pass_survives(self):
        saved = record('03-05-2026', command('Sam Node'), 'saved on node 2 meanwhile')
        old = record('01-01-2030', command('ALL'), 'kept')
        self.reminders(record('03-05-2026', command('ALL'), 'due'), old)
        self.run_poster(env={'SAVE_DURING': saved})
        self.assertEqual(len(self.posted()), 1)
        self.assertEqual(self.s.read('REMIND.DAT'), old + saved)

    def test_a_cron_job_gets_no_escape_sequences(self):
        self.s.configure(language='GERMAN')
        done = subprocess.run([norvxmsg()], cwd=self.s.dir, capture_output=True,
                              env=dict(os.environ, PATH=self.bin + ':/usr/bin:/bin'))
        self.assertEqual(done.returncode, 0)
        self.assertEqual(done.stdout, (lng_texts('GERMAN')[43] + '\n').encode('utf-8'))
        self.assertEqual(done.stderr, b'')

        # Nobody reading the output any more does not stop the pass.
        read_end, write_end = os.pipe()
        os.close(read_end)
        done = subprocess.run([norvxmsg()], cwd=self.s.dir, stdout=write_end, stderr=write_end,
                              env=dict(os.environ, PATH=self.bin + ':/usr/bin:/bin'))
        os.close(write_end)
        self.assertEqual(done.returncode, 0)
        self.assertIn(lng_texts('GERMAN')[45] + ' 0 ', self.log_lines()[-1])

    def test_configuration_faults_end_before_the_pass(self):
        due = record('03-05-2026', command('ALL'), 'm')
        self.reminders(due)
        os.remove(self.s.path('NORVX.CFG'))
        self.run_poster(expect='NORVX.CFG could not be read')
        self.s.write('NORVX.CFG', ['DOOR.SYS', 'BBS', 'Pat', 'Sysop', 'MAIN', 'ENGLISH', 'U'])
        self.run_poster(expect='NORVX.CFG holds too few items')
        self.assertEqual(self.posted(), [])
        self.assertEqual(self.s.read('REMIND.DAT'), due)
        self.assertFalse(self.s.exists('NORVX.LOG'))

    def test_the_configuration_is_read_blind_to_a_comma_in_the_bbs_name(self):
        self.s.configure(bbs='Night Owl, Inc.', language='GERMAN')
        self.reminders(record('ALL-05-2000', command('ALL'), 'm'))
        screen = self.run_poster(expect=lng_texts('GERMAN')[43])
        self.assertEqual(screen[0], lng_texts('GERMAN')[43])
        self.assertIn(lng_texts('GERMAN')[45] + ' 1 ', self.log_lines()[-1])


if __name__ == '__main__':
    unittest.main()
