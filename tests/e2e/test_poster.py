"""NORVXMSG's nightly pass end to end: the real program under faketime in a
scratch directory, with a stand-in MSGFORM on PATH that records its
arguments and a copy of the letter."""

import json
import re
import os
import signal
import subprocess
import sys
import tempfile
import time
import shutil
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from door_session import Scratch, command, record  # noqa: E402
from harness import Door, _faketime_library, build_dir  # noqa: E402

TODAY = '@2026-03-05 02:00:00'
TIME = r'\d\d:\d\d:\d\d'
DATE = r'\d\d-\d\d-\d{4}'  # every line's own date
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
                                 for a in sys.argv[1:]], 'letter': letter,
                        'id': os.environ.get('NORVX_POSTING_ID')}) + '\n')
if os.environ.get('LEAVE_CHILD'):
    import subprocess
    child = subprocess.Popen(['sleep', '1000'], stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(os.environ['LEAVE_CHILD'], 'w') as f:
        f.write(str(child.pid))
if os.environ.get('SAY'):
    sys.stderr.write(os.environ['SAY'] + '\n')
if os.environ.get('SAVE_DURING'):
    with open('REMIND.LCK', 'a') as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        with open('REMIND.DAT', 'ab') as f:
            f.write(os.environ['SAVE_DURING'].encode('latin-1'))
to = sys.argv[-1][4:]
sys.exit(int(os.environ.get('EXIT_' + to.replace(' ', '_'), os.environ.get('EXIT_STATUS', '0'))))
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


def alive(pid):
    """Running or sleeping; a killed process may stay a zombie a while."""
    try:
        with open('/proc/%d/stat' % pid) as f:
            return f.read().rsplit(')', 1)[1].split()[0] != 'Z'
    except FileNotFoundError:
        return False


class PosterRun(unittest.TestCase):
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

    def run_poster(self, env=None, path=None, expect="posting today's reminders", status=0,
                   args=(), faketime=TODAY):
        """Runs the pass on a pseudo-terminal; the screen's lines once
        `expect` is on it, after it ended with `status`."""
        full_env = {'PATH': (path if path is not None else self.bin) + ':/usr/bin:/bin',
                    'POSTED': self.posted_file}
        full_env.update(env or {})
        with Door([norvxmsg()] + list(args), cwd=self.s.dir, line='none', faketime=faketime,
                  env=full_env) as d:
            d.sysop.wait_for(expect)
            self.assertEqual(d.wait_exit(), status)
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


class Poster(PosterRun):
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
        screen = self.run_poster(expect='posted 4, not posted 0')
        self.assertEqual(screen[0], "Norvex: posting today's reminders...")
        self.assertEqual(screen[1:], ['03-05-2026 02:00 posted 4, not posted 0'] + [''] * 23)

        posted = self.posted()
        self.assertEqual([p['argv'] for p in posted], [
            ['/LTR:reminder.out', '/MSG:MAIN', '/PRI', '/NET', '/TO:Pat Caller'],
            ['/LTR:reminder.out', '/MSG:MAIN', '/NET', '/TO:ALL'],
            ['/LTR:reminder.out', '/MSG:MY', 'BASE', '/PRI', '/NET', '/TO:JOHN SMITH'],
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
            DATE + r'  %s  Pat Caller ' % TIME, DATE + r' {12}Dentist at 10',
            DATE + r'  %s  ALL ' % TIME, DATE + r' {12}monthly today',
            DATE + r'  %s  JOHN SMITH ' % TIME, DATE + r' {12}dotted today',
            DATE + r'  %s  ALL ' % TIME, DATE + r' {12}dotted monthly',
            DATE + r'  %s  Posting done: 4 reminder\(s\) posted' % TIME,
        ])

        # A second and a third pass the same day post nothing again, monthly ones neither.
        self.run_poster()
        self.run_poster(faketime='@2026-03-05 23:59:00')
        self.assertEqual(len(self.posted()), 4)
        self.assertEqual(self.s.read('REMIND.DAT'), ''.join(kept))
        self.assertRegex(self.log_lines()[-1], 'Posting done: 0 reminder')

    def test_no_file_an_empty_file_and_logging_off(self):
        self.run_poster()
        self.assertFalse(self.s.exists('REMIND.DAT'))
        self.assertFalse(self.s.exists('REMIND.TMP'))
        self.assertRegex(self.log_lines()[-1], '^' + DATE + r'  %s  Posting done: 0 reminder\(s\) posted$' % TIME)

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
        screen = self.run_poster(expect='left as it was', status=1)
        self.assertEqual(len(self.posted()), 1)
        self.assertEqual(self.s.read('REMIND.DAT'), before)
        self.assertIn('REMIND.DAT ends inside a record', '\n'.join(screen))
        lines = self.log_lines()
        self.assertRegex(lines[-2], '^' + DATE + r'  %s  REMIND.DAT ends inside a record' % TIME)
        self.assertRegex(lines[-1], 'Posting done: 1 reminder')

    def test_what_stands_where_a_file_belongs_is_named(self):
        """A FIFO or a directory in a file's place is said to be no plain
        file, by the pass and by --list, and nothing waits on it."""
        os.mkfifo(self.s.path('REMIND.DAT'))
        screen = self.run_poster(expect='left as it was', status=1)
        self.assertIn('REMIND.DAT could not be read: not a plain file', ''.join(screen))
        listed = subprocess.run([norvxmsg(), '--list'], cwd=self.s.dir, capture_output=True,
                                timeout=10)
        self.assertEqual(listed.returncode, 1)
        self.assertIn(b'REMIND.DAT could not be read: not a plain file', listed.stderr)
        for name in ('REMIND.DAT', 'NORVXMSG.JNL'):
            os.remove(self.s.path(name))
        os.mkdir(self.s.path('NORVXMSG.JNL'))
        self.run_poster(expect='NORVXMSG.JNL could not be read: Is a directory', status=1)
        os.rename(self.s.path('NORVX.CFG'), self.s.path('KEPT.CFG'))
        os.mkfifo(self.s.path('NORVX.CFG'))  # nobody writes it: a read that waited would hang
        self.run_poster(expect='NORVX.CFG could not be read: not a plain file', status=2)

    def test_names_a_caller_typed_are_never_interpreted(self):
        plain = ['X; touch pwned1', '$(touch pwned2)', '`touch pwned3`', 'A && touch pwned4',
                 "'; touch pwned7 #"]
        refused = ['A | touch pwned5', 'A > pwned6']
        self.reminders(*[record('03-05-2026', command(n), 'm') for n in plain + refused])
        screen = self.run_poster(expect='pwned6 was refused for good', status=1)
        posted = self.posted()
        self.assertEqual([p['argv'][4:] for p in posted], [['/TO:' + n] for n in plain])
        for where in (self.s.dir, self.bin, os.getcwd(), '/tmp'):
            self.assertEqual([f for f in os.listdir(where) if f.startswith('pwned')], [], where)
        # The refused two stay, uncounted, and the log says why, once: a stored
        # line never changes, so it is not tried again.
        self.assertEqual(self.s.read('REMIND.DAT'),
                         ''.join(record('03-05-2026', command(n), 'm') for n in refused))
        log = self.log_lines()
        self.assertEqual(log.count('03-05-2026' + ' ' * 12 + 'refused for good, not tried again: the '
                                   'command holds a redirection or pipe character'), 2)
        self.assertRegex(log[-1], r'Posting done: 5 reminder\(s\) posted$')
        self.assertIn('A | touch pwned5 was refused for good', '\n'.join(screen))
        self.run_poster(faketime='@2026-03-06 02:00:00')
        self.assertEqual(len(self.log_lines()), len(log) + 3)  # a header and the summary only

    def test_a_program_that_cannot_be_started_posts_nothing(self):
        due = record('03-05-2026', command('Pat Caller'), 'stays')
        for how in ('missing', 'not executable'):
            with self.subTest(how):
                self.reminders(due)
                if how == 'missing':
                    self.run_poster(path=self.s.dir, expect='was not posted', status=1)
                else:
                    os.chmod(self.stand_in, 0o644)
                    self.run_poster(expect='was not posted', status=1)
                self.assertEqual(self.posted(), [])
                self.assertEqual(self.s.read('REMIND.DAT'), due)
                self.assertFalse(self.s.exists('REMINDER.OUT'))
                log = self.log_lines()
                self.assertEqual(log[-2], '03-05-2026' + ' ' * 12 + 'not posted: MSGFORM could not be started '
                                 '(not found on PATH, or not executable)')
                self.assertRegex(log[-1], 'Posting done: 0 reminder')

    def test_a_posting_that_fails_stays_and_is_reported(self):
        due = record('03-05-2026', command('Pat Caller'), 'stays')
        other = record('03-05-2026', command('ALL'), 'posted')
        self.reminders(due, other)
        # The stand-in fails for Pat only, the way msgform fails for a locked base.
        screen = self.run_poster(env={'EXIT_Pat_Caller': '1'}, expect='1 reminder(s) not posted',
                                 status=1)
        self.assertEqual(len(self.posted()), 2)
        self.assertEqual(self.s.read('REMIND.DAT'), due)
        self.assertIn('Pat Caller was not posted: MSGFORM ended with exit status 1', ''.join(screen))
        log = self.log_lines()
        self.assertEqual(log[-4], '03-05-2026' + ' ' * 12 + 'not posted: MSGFORM ended with exit status 1')
        self.assertRegex(log[-1], r'Posting done: 1 reminder\(s\) posted, 1 not posted$')
        self.assertFalse(self.s.exists('REMINDER.OUT'))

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
        self.assertRegex(done.stdout.decode('utf-8'), '^%s\n\\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d posted 0, '
                         'not posted 0\n$' % re.escape(lng_texts('GERMAN')[43]))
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
        self.run_poster(expect='NORVX.CFG could not be read', status=2)
        self.s.write('NORVX.CFG', ['DOOR.SYS', 'BBS', 'Pat', 'Sysop', 'MAIN', 'ENGLISH', 'U'])
        self.run_poster(expect='NORVX.CFG holds too few items', status=2)
        self.assertEqual(self.posted(), [])
        self.assertEqual(self.s.read('REMIND.DAT'), due)
        self.assertFalse(self.s.exists('NORVX.LOG'))

    def test_the_configuration_is_read_blind_to_a_comma_in_the_bbs_name(self):
        self.s.configure(bbs='Night Owl, Inc.', language='GERMAN')
        self.reminders(record('ALL-05-2000', command('ALL'), 'm'))
        screen = self.run_poster(expect=lng_texts('GERMAN')[43])
        self.assertEqual(screen[0], lng_texts('GERMAN')[43])
        self.assertIn(lng_texts('GERMAN')[45] + ' 1 ', self.log_lines()[-1])


class PosterUnattended(PosterRun):
    """What a sysop meets when the pass runs from cron or a timer: a hung
    MSGFORM, missed nights, two passes at once, the exit statuses."""

    def stand_in_script(self, body):
        with open(self.stand_in, 'w') as f:
            f.write(body)
        os.chmod(self.stand_in, 0o755)

    def test_a_hanging_msgform_is_killed_with_its_children(self):
        due = record('03-05-2026', command('Pat Caller'), 'stays')
        self.reminders(due, record('03-05-2026', command('ALL'), 'still posted'))
        child_pid = os.path.join(self.bin, 'child.pid')
        self.stand_in_script('#!/bin/sh\ncase "$*" in *Pat*) sleep 100000 & echo $! > %s; wait;; esac\n'
                             'echo "$@" >> %s\n' % (child_pid, os.path.join(self.bin, 'ran')))
        # The default 120 seconds pass in about one of real time.
        screen = self.run_poster(faketime=TODAY + ' x100', expect='1 reminder(s) not posted',
                                 status=1)
        self.assertIn('MSGFORM did not end within 120 seconds and was killed', ''.join(screen))
        with open(child_pid) as f:
            pid = int(f.read())
        self.assertFalse(alive(pid), "the hung program's child lives on")
        self.assertEqual(self.s.read('REMIND.DAT'), due)
        self.assertFalse(self.s.exists('REMINDER.OUT'))
        log = self.log_lines()
        self.assertIn('03-05-2026' + ' ' * 12 + 'not posted: MSGFORM did not end within 120 seconds and was killed', log)
        self.assertRegex(log[-1], r'1 reminder\(s\) posted, 1 not posted$')

    def test_missed_nights_are_caught_up(self):
        def r(date, message):
            return record(date, command('Pat Caller'), message)
        yesterday, today = r('03-04-2026', 'yesterday'), r('03-05-2026', 'today')
        self.reminders(yesterday, today)
        self.run_poster()  # the first run knows no earlier pass: today's alone
        self.assertIn('DONE 03-04-2026\r\n', self.s.read('NORVXMSG.JNL'))
        self.assertEqual(self.s.read('REMIND.DAT'), yesterday)

        # Saved after that pass, for that day; then two nights without a pass.
        late = r('03-05-2026', 'saved after the pass')
        missed = [r('03-06-2026', 'missed one'), r('07.03.2026', 'missed two, dotted')]
        monthly = record('ALL-06-1996', command('ALL'), 'monthly, missed day')
        kept = [r('03-09-2026', 'tomorrow'), monthly]
        self.reminders(yesterday, late, *missed, kept[0], r('03-08-2026', 'today again'), monthly)
        self.run_poster(faketime='@2026-03-08 02:00:00')
        self.assertEqual([p['letter'].split('\r\n')[11] for p in self.posted()[1:]],
                         ['saved after the pass', 'missed one', 'missed two, dotted', 'today again',
                          'monthly, missed day'])
        self.assertEqual(self.s.read('REMIND.DAT'), yesterday + ''.join(kept))
        self.assertIn('DONE 03-07-2026\r\n', self.s.read('NORVXMSG.JNL'))

        # An older backlog, once, by hand: what the journal holds is not posted again.
        self.run_poster(args=['--since', '01-01-2026'], faketime='@2026-03-08 03:00:00')
        self.assertEqual([p['letter'].split('\r\n')[11] for p in self.posted()[6:]], ['yesterday'])
        self.assertEqual(self.s.read('REMIND.DAT'), ''.join(kept))

        # An earlier version's NORVXMSG.LST: its day's dated reminders are looked at
        # again, its monthly ones were posted by it.
        os.remove(self.s.path('NORVXMSG.JNL'))
        self.s.write('NORVXMSG.LST', ['03-08-2026'])
        self.reminders(r('03-08-2026', 'saved late'), monthly, record('ALL-08-1996', command('ALL'), 'posted by it'))
        self.run_poster(faketime='@2026-03-09 02:00:00')
        self.assertEqual([p['letter'].split('\r\n')[11] for p in self.posted()[7:]], ['saved late'])
        self.assertFalse(self.s.exists('NORVXMSG.LST'))

    def test_missed_nights_across_a_months_end_a_years_end_and_a_leap_day(self):
        # (night of the last pass, night of the next, monthly days, what the next posts)
        cases = [('2026-01-29', '2026-02-02', ['29', '30', '31', '01', '02'], ['30', '31', '01', '02']),
                 ('2025-12-30', '2026-01-01', ['30', '31', '01'], ['31', '01']),
                 ('2024-02-27', '2024-03-01', ['28', '29', '30', '01'], ['28', '29', '01']),
                 ('2026-04-29', '2026-05-01', ['30', '31', '01'], ['30', '01'])]
        for last, today, days, expected in cases:
            with self.subTest(last=last, today=today):
                self.setUp()
                self.reminders(*[record('ALL-%s-1996' % d, command('ALL'), 'day ' + d) for d in days])
                self.run_poster(faketime='@%s 00:05:00' % last)
                before = len(self.posted())
                self.run_poster(faketime='@%s 00:05:00' % today)
                self.assertEqual([p['letter'].split('\r\n')[11] for p in self.posted()[before:]],
                                 ['day ' + d for d in expected])

    def test_a_failed_monthly_is_tried_again_by_the_next_pass(self):
        monthly = record('ALL-05-1996', command('Pat Caller'), 'monthly fails once')
        self.reminders(monthly)
        self.run_poster(env={'EXIT_STATUS': '1'}, status=1)
        self.run_poster(faketime='@2026-03-06 02:00:00')
        self.run_poster(faketime='@2026-03-07 02:00:00')
        ids = [p['id'] for p in self.posted()]
        self.assertEqual(len(ids), 2)
        self.assertEqual(ids[0], ids[1])  # the same occurrence, of the 5th
        self.assertRegex(ids[0], '^20260305-[0-9a-f]{16}$')
        self.assertEqual(self.s.read('REMIND.DAT'), monthly)

    def test_a_recipient_refused_for_good_is_recorded_and_not_tried_again(self):
        nobody = record('03-05-2026', command('NOBODY'), 'cannot be delivered')
        fine = record('03-05-2026', command('Pat Caller'), 'delivered')
        self.reminders(nobody, fine)
        env = {'EXIT_NOBODY': '3', 'SAY': 'msgform: no user "NOBODY" in this base'}
        screen = ''.join(self.run_poster(env=env, status=1, expect='posted 1, not posted 0, refused'))
        self.assertIn('was refused for good and is not tried again: msgform: no user "NOBODY"', screen)
        self.assertIn('03-05-2026 02:00 posted 1, not posted 0, refused for good 1', screen)
        self.assertRegex(self.s.read('NORVXMSG.JNL'),
                         r' REFUSED 03-05-2026 msgform: no user "NOBODY" in this base\r\n')
        self.assertEqual(self.s.read('NORVX.LOG').count('refused for good'), 1)
        # Not tried again, the next night neither; nothing else counts against the pass.
        self.run_poster(env=env)
        self.run_poster(env=env, faketime='@2026-03-06 02:00:00')
        self.assertEqual([p['argv'][-1] for p in self.posted()], ['/TO:NOBODY', '/TO:Pat Caller'])
        self.assertEqual(self.s.read('NORVX.LOG').count('refused for good'), 1)
        self.assertEqual(self.s.read('REMIND.DAT'), nobody)
        listed = subprocess.run([norvxmsg(), '--list'], cwd=self.s.dir, capture_output=True,
                                env={'LD_PRELOAD': _faketime_library(), 'FAKETIME': '@2026-03-06 12:00:00'})
        self.assertIn('Refused for good, not tried again (1):\n  03-05-2026  to NOBODY  in MAIN  '
                      '"cannot be delivered"  msgform: no user "NOBODY" in this base\n',
                      listed.stdout.decode())

    def test_list_shows_the_next_pass_and_changes_nothing(self):
        self.reminders(record('03-05-2026', command('Pat Caller'), 'Dentist at ten, bring the card and the letter'),
                       record('ALL-04-1996', command('ALL', 'MY BASE'), 'missed monthly'),
                       record('03-01-2026', command('LEE'), 'posted last night'),
                       record('13-05-2026', command('LEE'), 'month 13'),
                       record('03-05-3120', command('LEE'), 'far away'),
                       record('tomorrow', command('LEE'), 'no form'),
                       record('03-09-2026', command('LEE'), 'not yet'),
                       record('02-01-2026', command('LEE'), 'long ago'))
        self.run_poster(faketime='@2026-03-01 02:00:00')
        before = {n: self.s.read(n) for n in os.listdir(self.s.dir)}
        listed = subprocess.run([norvxmsg(), '--list'], cwd=self.s.dir, capture_output=True,
                                env={'LD_PRELOAD': _faketime_library(), 'FAKETIME': TODAY})
        self.assertEqual((listed.returncode, listed.stderr), (0, b''))
        self.assertEqual(listed.stdout.decode(), '\n'.join([
            'The next pass looks at the days from 03-01-2026 to 03-05-2026.',
            'Would post (2):',
            '  03-05-2026  to Pat Caller  in MAIN  "Dentist at ten, bring the..."',
            '  03-04-2026  to ALL  in MY BASE  "missed monthly"',
            'Refused for good, not tried again (0)',
            'Can never fall due (4):',
            '  13-05-2026  to LEE  in MAIN  "month 13"  "13-05-2026" is no day of the calendar',
            '  03-05-3120  to LEE  in MAIN  "far away"  the year 3120 is more than 100 years away',
            '  tomorrow  to LEE  in MAIN  "no form"  the date line "tomorrow" has no known form',
            '  02-01-2026  to LEE  in MAIN  "long ago"  its day has passed, before the days the next '
            'pass looks at (--since posts it)', '']))
        self.assertEqual({n: self.s.read(n) for n in os.listdir(self.s.dir)}, before)
        self.assertEqual(len(self.posted()), 1)

    def test_a_damaged_journal_stops_the_pass_and_names_the_line(self):
        due = record('03-05-2026', command('Pat Caller'), 'stays')
        self.reminders(due)
        self.run_poster(faketime='@2026-03-04 02:00:00')
        good = self.s.read('NORVXMSG.JNL')
        for damage in ('20260304-0123456789abcdef POSTED\r\n', '\x00' * 40 + '\r\n'):
            with self.subTest(damage=damage):
                with open(self.s.path('NORVXMSG.JNL'), 'w', newline='') as f:
                    f.write(good + damage)
                screen = '\n'.join(self.run_poster(status=2, expect='Mend the line'))
                self.assertIn('NORVXMSG: NORVXMSG.JNL line 3 is not a journal line: ', screen)
                self.assertNotIn('\u25d9', screen)
                self.assertEqual(self.posted(), [])
                self.assertEqual(self.s.read('REMIND.DAT'), due)
                self.assertEqual(self.s.read('NORVXMSG.JNL'), good + damage)
        # A line cut off by a kill is no damage: it was never finished.
        with open(self.s.path('NORVXMSG.JNL'), 'w', newline='') as f:
            f.write(good + '20260305-01234')
        self.run_poster()
        self.assertEqual(len(self.posted()), 1)

    def test_what_msgform_leaves_behind_ends_with_it(self):
        child = os.path.join(self.bin, 'child.pid')
        self.reminders(record('03-05-2026', command('ALL'), 'm'))
        self.run_poster(env={'LEAVE_CHILD': child})
        with open(child) as f:
            pid = int(f.read())
        deadline = time.time() + 5
        while alive(pid) and time.time() < deadline:
            time.sleep(0.01)
        self.assertFalse(alive(pid), 'the child MSGFORM left behind outlived it')

    def test_what_failed_is_tried_again_the_next_night(self):
        due = record('03-05-2026', command('Pat Caller'), 'fails once')
        self.reminders(due)
        self.run_poster(env={'EXIT_STATUS': '1'}, status=1)
        self.assertEqual(self.s.read('REMIND.DAT'), due)
        self.run_poster(faketime='@2026-03-06 02:00:00')
        self.assertEqual(len(self.posted()), 2)
        self.assertEqual(self.s.read('REMIND.DAT'), '')

    def test_help_version_usage_faults_and_a_cron_jobs_bare_environment(self):
        bare = {'PATH': self.bin + ':/usr/bin:/bin', 'HOME': self.s.dir, 'LOGNAME': 'root',
                'SHELL': '/bin/sh', 'POSTED': self.posted_file,
                'LD_PRELOAD': _faketime_library(), 'FAKETIME': TODAY}

        def run(*args, **kw):
            return subprocess.run([norvxmsg()] + list(args), cwd=self.s.dir, capture_output=True,
                                  env=bare, stdin=subprocess.DEVNULL, **kw)
        done = run('--help')
        self.assertEqual((done.returncode, done.stderr), (0, b''))
        self.assertIn(b'usage: norvxmsg', done.stdout)
        self.assertRegex(run('--version').stdout, rb'^norvxmsg \(Norvex\) \d+\.\d+\.\d+\n$')
        for bad in (['--frobnicate'], ['NORVX.CFG'], ['--timeout', 'soon'], ['--list', '--since', '01-01-2026']):
            done = run(*bad)
            self.assertEqual(done.returncode, 2, bad)
            self.assertIn(b'\nusage: norvxmsg', done.stderr)
            self.assertNotIn('\u25d9'.encode('utf-8'), done.stderr)  # a line end as a line end
        self.assertFalse(self.s.exists('NORVX.LOG'))

        # A host that ignores SIGCHLD passes that on; the posting still counts.
        self.reminders(record('03-05-2026', command('ALL'), 'm'))
        done = run(preexec_fn=lambda: signal.signal(signal.SIGCHLD, signal.SIG_IGN))
        self.assertEqual((done.returncode, done.stderr), (0, b''))
        self.assertEqual(len(self.posted()), 1)
        self.assertEqual(self.s.read('REMIND.DAT'), '')

    def test_a_second_pass_meanwhile_ends_at_once(self):
        due = record('03-05-2026', command('ALL'), 'once')
        self.reminders(due)
        # The first pass's MSGFORM starts the second pass and waits for it.
        second = os.path.join(self.bin, 'second.json')
        self.stand_in_script(STAND_IN.replace('import fcntl', 'import subprocess, fcntl').replace(
            "sys.exit(", "done = subprocess.run([%r], capture_output=True)\n"
            "json.dump([done.returncode, done.stderr.decode()], open(%r, 'w'))\nsys.exit("
            % (norvxmsg(), second), 1))
        self.run_poster()
        with open(second) as f:
            status, said = json.load(f)
        self.assertEqual(status, 1)
        self.assertIn('another pass is running in this directory', said)
        self.assertEqual(len(self.posted()), 1)
        self.assertEqual(self.s.read('REMIND.DAT'), '')

    def test_run_as_root_in_someone_elses_directory_it_refuses(self):
        if os.geteuid() != 0:
            self.skipTest('needs root')
        due = record('03-05-2026', command('ALL'), 'm')
        self.reminders(due)
        os.chown(self.s.dir, 65534, 65534)
        screen = self.run_poster(expect='run as root in a directory owned by', status=2)
        self.assertIn('sudo -u', ''.join(screen))
        self.assertEqual(self.posted(), [])
        self.assertEqual(self.s.read('REMIND.DAT'), due)
        self.assertFalse(self.s.exists('NORVX.LOG'))

    def test_planted_links_and_letters_are_never_used(self):
        victim = os.path.join(self.bin, 'victim')
        with open(victim, 'w') as f:
            f.write('precious')
        self.reminders(record('03-05-2026', command('Pat Caller'), 'private text'))
        os.symlink(victim, self.s.path('REMINDER.OUT'))
        with open(self.s.path('reminder.out'), 'w') as f:
            f.write('a forged letter')
        self.run_poster()
        self.assertEqual(open(victim).read(), 'precious')
        self.assertIn('private text', self.posted()[0]['letter'])
        self.assertEqual([n for n in os.listdir(self.s.dir) if n.lower() == 'reminder.out'], [])

        os.remove(self.s.path('NORVXMSG.LCK'))
        os.symlink(victim, self.s.path('NORVXMSG.LCK'))
        self.reminders(record('03-05-2026', command('Pat Caller'), 'again'))
        self.run_poster(expect='NORVXMSG.LCK could not be opened', status=1)
        self.assertEqual(open(victim).read(), 'precious')
        self.assertEqual(len(self.posted()), 1)


# A posting program of the sysop's own: it opens the letter by the name
# after /LTR:, as it is given, and knows nothing of our REMINDER.OUT.
WRAPPER = r'''#!/usr/bin/python3
import json, os, sys
name = [a[5:] for a in sys.argv[1:] if a.upper().startswith('/LTR:')][0]
with open(name, 'rb') as f:
    text = f.read()
with open(os.environ['POSTED'], 'a') as f:
    f.write(json.dumps({'name': name, 'links': os.stat(name).st_nlink,
                        'entries': sorted(n for n in os.listdir('.') if n.lower() == 'reminder.out'),
                        'id': os.environ.get('NORVX_POSTING_ID'), 'letter': text.decode('latin-1')}) + '\n')
'''


class PostingProgramOfTheSysops(PosterRun):
    def test_it_finds_the_letter_under_the_name_the_command_gives(self):
        with open(self.stand_in, 'w') as f:
            f.write(WRAPPER)
        self.reminders(record('03-05-2026', command('Pat Caller'), 'Dentist at 10'),
                       record('03-05-2026', 'msgform /ltr:Reminder.Out /msg:MAIN /NET /TO:ALL', 'mixed'))
        self.run_poster()
        first, second = self.posted()
        # One file under both names, our letter byte for byte.
        self.assertEqual((first['name'], first['links'], first['entries']),
                         ('reminder.out', 2, ['REMINDER.OUT', 'reminder.out']))
        self.assertEqual(first['letter'].encode('latin-1'),
                         letter('ENGLISH', 'Dentist at 10').encode('cp437'))
        self.assertEqual((second['name'], second['links'], second['entries']),
                         ('Reminder.Out', 2, ['REMINDER.OUT', 'Reminder.Out']))
        # And the occurrence's identity, to tell a repeat by.
        for p in (first, second):
            self.assertRegex(p['id'], r'^20260305-[0-9a-f]{16}$')
        self.assertNotEqual(first['id'], second['id'])
        self.assertEqual([n for n in os.listdir(self.s.dir) if n.lower() == 'reminder.out'], [])


if __name__ == '__main__':
    unittest.main()
