"""A full disk and failing writes on each of the door's files, the
poster's, msgform's JAM base and a language source PARLEX saves (strace
injects the errors; a file-size limit gives the short write of a disk that
fills up in the middle): each ends in the error report or its fallback, and
nothing that was there before is lost."""

import glob
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from door_session import (Scratch, command, enter_reminder, leave, norvx, record,  # noqa: E402
                          to_menu)
from faults import calls, strace_argv, traced_door  # noqa: E402
from harness import Door, build_dir  # noqa: E402
from parlex_session import ENTER, SAVE_QUESTION, ParlexTest, entry, parlex  # noqa: E402

FAST = '+0 x20'  # the error report's wait
OWN = record('03-01-2030', command('Pat Caller'), 'pat one')
OTHER = record('07-01-2030', command('LEE'), 'for lee')
EARLIER_ERROR = 'Vestra: ERROR #  53  in Line 30  ON 01-01-2026 AT 10:00:00\r\n'
EARLIER_LOG = '=' * 79 + '\r\nan earlier session\r\n'

# Ignores SIGXFSZ as a host may and limits the size of every file the door
# writes: a write that crosses the limit is cut short, the next one fails.
LIMITED = '''
import os, resource, signal, sys
signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
limit = int(sys.argv[1])
resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
os.execv(sys.argv[2], sys.argv[2:])
'''


def save(d):
    to_menu(d)
    enter_reminder(d, '1', '5', '6', '2030', 'a new one')


def delete_own(d):
    to_menu(d)
    d.caller.send('3')
    d.caller.wait_for('pat one')
    d.caller.wait_until(lambda: 'this reminder?' in d.caller.text(d.caller.cursor()[0]))
    d.caller.send('1')


def leave_at_once(d):
    to_menu(d)
    leave(d)


def nothing(d):
    pass


class DiskFull(unittest.TestCase):
    def setUp(self):
        self.s = Scratch()
        self.addCleanup(self.s.remove)
        self.s.configure()
        self.s.caller('Pat Caller', 10)
        with open(self.s.path('REMIND.DAT'), 'w', newline='') as f:
            f.write(OTHER + OWN)
        with open(self.s.path('VESTRA.ERR'), 'w', newline='') as f:
            f.write(EARLIER_ERROR)
        with open(self.s.path('NORVX.LOG'), 'w', newline='') as f:
            f.write(EARLIER_LOG)
        self.door_sys = self.drop_file()

    def drop_file(self):
        with open(self.s.path('DOOR.SYS'), 'rb') as f:
            return f.read()

    def run_door(self, d, flow):
        self.addCleanup(d.close)
        try:
            flow(d)
        except AssertionError:
            if d.running():
                raise  # stuck, not ended by the error
        self.assertEqual(d.wait_exit(), 3)  # the error report ends it

    def errors_after_the_earlier_one(self):
        text = self.s.read('VESTRA.ERR')
        self.assertTrue(text.startswith(EARLIER_ERROR), text)
        return text[len(EARLIER_ERROR):]

    def assert_nothing_lost(self, remind=OTHER + OWN):
        self.assertEqual(self.s.read('REMIND.DAT'), remind)
        self.assertFalse(self.s.exists('REMIND.TMP'))
        self.assertTrue(self.s.read('NORVX.LOG').startswith(EARLIER_LOG))

    def test_each_file_failing_ends_in_the_error_report(self):
        cases = [
            # (failing file, injection, session, error code)
            ('REMIND.DAT', 'write:error=ENOSPC', save, 61),
            ('REMIND.DAT', 'openat:error=EDQUOT', save, 61),
            ('REMIND.TMP', 'write:error=ENOSPC', delete_own, 61),
            ('REMIND.TMP', 'fsync:error=EIO', delete_own, 57),
            ('REMIND.TMP', 'rename:error=EIO', delete_own, 57),
            ('NORVX.LOG', 'write:error=ENOSPC', nothing, 61),
            ('DOOR.SYS.NEW', 'write:error=ENOSPC', leave_at_once, 61),
            ('DOOR.SYS.NEW', 'fsync:error=EIO', leave_at_once, 57),
        ]
        for name, inject, flow, code in cases:
            with self.subTest(file=name, inject=inject):
                self.setUp()
                d = traced_door(self.s, [name], inject, faketime=FAST, timeout=20)
                self.run_door(d, flow)
                self.assertRegex(self.errors_after_the_earlier_one(),
                                 r'^Vestra: ERROR #  %d  in Line \d+  ON [^\r]*\r\n$' % code)
                self.assert_nothing_lost()
                # An error report writes no drop file back: the host's stays.
                self.assertEqual(self.drop_file(), self.door_sys)
                self.assertFalse(self.s.exists('DOOR.SYS.NEW'))

    def test_a_full_disk_for_the_error_file_too_still_ends_the_door(self):
        d = traced_door(self.s, ['REMIND.DAT', 'VESTRA.ERR'], 'write:error=ENOSPC',
                        faketime=FAST, timeout=20)
        self.run_door(d, save)
        self.assertTrue(d.sysop.was_shown('Disk Full'))
        self.assertEqual(self.errors_after_the_earlier_one(), '')
        self.assert_nothing_lost()

    def test_a_disk_filling_up_during_a_save_leaves_no_half_record(self):
        # Room for part of the new record only; no other file grows as far.
        self.s.configure(log='N')
        with open(self.s.path('REMIND.DAT'), 'w', newline='') as f:
            f.write(OTHER * 50 + OWN)
        limit = os.path.getsize(self.s.path('REMIND.DAT')) + 30
        argv = [sys.executable, '-c', LIMITED, str(limit), norvx(), 'NORVX.CFG']
        d = Door(argv, cwd=self.s.dir, line='direct', faketime=FAST, timeout=20)
        self.run_door(d, save)
        self.assertRegex(self.errors_after_the_earlier_one(), r'^Vestra: ERROR #  61 ')
        self.assert_nothing_lost(OTHER * 50 + OWN)

    def test_a_read_error_on_reminders_shows_none_and_changes_nothing(self):
        d = traced_door(self.s, ['REMIND.DAT'], 'read,pread64:error=EIO', timeout=20)
        self.addCleanup(d.close)
        to_menu(d)
        d.caller.send('3')
        d.caller.wait_for('There are no reminders to review.', row=11)
        d.caller.send('x')
        self.assertEqual(leave(d), 0)
        self.assert_nothing_lost()
        # The session went on; its end notes the error it went on from.
        self.assertRegex(self.errors_after_the_earlier_one(),
                         r'^Vestra: ERROR #  57  AT LINE  0  ON [^\r]*\r\n$')

    def test_running_out_of_memory_ends_in_the_error_report(self):
        # A hand-made line far longer than the memory the door may have.
        huge = 'x' * (96 << 20)
        with open(self.s.path('REMIND.DAT'), 'w', newline='') as f:
            f.write(OTHER + OWN + record('03-07-1996', command('Pat Caller'), huge))
        argv = ['prlimit', '--as=%d' % (64 << 20), norvx(), 'NORVX.CFG']
        d = Door(argv, cwd=self.s.dir, line='direct', timeout=20)
        self.run_door(d, delete_own)
        self.assertRegex(self.errors_after_the_earlier_one(), r'^Vestra: ERROR #  7 ')
        self.assertFalse(self.s.exists('REMIND.TMP'))

    def test_a_drop_file_that_cannot_be_read(self):
        d = traced_door(self.s, ['DOOR.SYS'], 'read:error=EIO', faketime=FAST, timeout=20)
        self.addCleanup(d.close)
        self.assertEqual(d.wait_exit(), 3)  # the door could not go on
        self.assertRegex(self.errors_after_the_earlier_one(), r'^Vestra: ERROR #  57  in Line 30 ')
        self.assertEqual(self.drop_file(), self.door_sys)
        self.assert_nothing_lost()


POSTER_TODAY = '@2030-05-06 02:00:00'
DUE = record('05-06-2030', command('Pat Caller'), 'due today')


def faketime_env(setting):
    found = sorted(glob.glob('/usr/lib/*/faketime/libfaketime.so.1'))[:1]
    return {'FAKETIME': setting, 'LD_PRELOAD': ' '.join(found)}


def run_traced(argv, cwd, names, inject, env):
    return subprocess.run(strace_argv(argv, cwd, names, inject, follow=False), cwd=cwd,
                          env=dict(os.environ, **env), stdin=subprocess.DEVNULL,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=60)


class PosterDiskFull(unittest.TestCase):
    """A pass whose file fails ends there: REMIND.DAT stays as it was, and
    the program ends with 1. What was posted is in the journal: the next
    pass posts it no more and drops it from REMIND.DAT."""

    def test_each_file_failing_leaves_the_reminders_as_they_were(self):
        # (file, injection, postings, postings after the next pass): a posting
        # the journal could not take is the one a MSGFORM that keeps the
        # posting's identity (msgform) recognises; this stand-in does not.
        cases = [('REMIND.TMP', 'write:error=ENOSPC', 1, 1), ('REMIND.TMP', 'fsync:error=EIO', 1, 1),
                 ('REMIND.TMP', 'rename:error=EIO', 1, 1), ('NORVX.LOG', 'write:error=ENOSPC', 0, 1),
                 ('REMINDER.OUT', 'write:error=ENOSPC', 0, 1),
                 ('NORVXMSG.JNL', 'write:error=ENOSPC', 1, 2), ('NORVXMSG.JNL', 'fsync:error=EIO', 1, 2)]
        for name, inject, posts, after in cases:
            with self.subTest(file=name, inject=inject):
                s = Scratch()
                self.addCleanup(s.remove)
                s.configure()
                bin_dir = tempfile.mkdtemp(prefix='norvx-bin-')
                self.addCleanup(shutil.rmtree, bin_dir, True)
                posted = os.path.join(bin_dir, 'posted')
                with open(os.path.join(bin_dir, 'MSGFORM'), 'w') as f:
                    f.write('#!/bin/sh\necho "$@" >> %s\n' % posted)
                os.chmod(os.path.join(bin_dir, 'MSGFORM'), 0o755)
                with open(s.path('REMIND.DAT'), 'w', newline='') as f:
                    f.write(OTHER + DUE)
                with open(s.path('NORVX.LOG'), 'w', newline='') as f:
                    f.write(EARLIER_LOG)
                env = dict(faketime_env(POSTER_TODAY), PATH=bin_dir + ':/usr/bin:/bin')
                done = run_traced([os.path.join(build_dir(), 'poster', 'norvxmsg')], s.dir,
                                  [name], inject, env)
                self.assertEqual(done.returncode, 1, done.stderr)
                self.assertEqual(s.read('REMIND.DAT'), OTHER + DUE)
                self.assertFalse(s.exists('REMIND.TMP'))
                self.assertFalse(s.exists('REMINDER.OUT'))
                self.assertTrue(s.read('NORVX.LOG').startswith(EARLIER_LOG))
                def postings():
                    if not os.path.exists(posted):
                        return 0
                    with open(posted) as f:
                        return len(f.read().splitlines())
                self.assertEqual(postings(), posts)
                # The disk has room again, later the same night.
                done = subprocess.run([os.path.join(build_dir(), 'poster', 'norvxmsg')], cwd=s.dir,
                                      env=dict(os.environ, **env), capture_output=True, timeout=60)
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertEqual(postings(), after)
                self.assertEqual(s.read('REMIND.DAT'), OTHER)


    def test_a_journal_whose_size_cannot_be_had_keeps_its_lines_and_says_why(self):
        # Its name is looked up and its status taken twice as it is read,
        # then again for the first line appended: the last of these fails.
        s = Scratch()
        self.addCleanup(s.remove)
        s.configure()
        bin_dir = tempfile.mkdtemp(prefix='norvx-bin-')
        self.addCleanup(shutil.rmtree, bin_dir, True)
        with open(os.path.join(bin_dir, 'MSGFORM'), 'w') as f:
            f.write('#!/bin/sh\nexit 0\n')
        os.chmod(os.path.join(bin_dir, 'MSGFORM'), 0o755)
        with open(s.path('REMIND.DAT'), 'w', newline='') as f:
            f.write(OTHER + DUE)
        journal = 'NORVXMSG JOURNAL 1\r\n20300505-0123456789abcdef POSTED 05-05-2030\r\n'
        with open(s.path('NORVXMSG.JNL'), 'w', newline='') as f:
            f.write(journal)
        env = dict(faketime_env(POSTER_TODAY), PATH=bin_dir + ':/usr/bin:/bin')
        trace = os.path.join(bin_dir, 'trace')
        argv = strace_argv([os.path.join(build_dir(), 'poster', 'norvxmsg')], s.dir,
                           ['NORVXMSG.JNL'], 'fstat,newfstatat:error=EIO:when=6', out=trace,
                           follow=False)
        done = subprocess.run(argv, cwd=s.dir, env=dict(os.environ, **env),
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
        self.assertEqual(done.returncode, 1, done.stderr)
        self.assertIn(b'NORVXMSG.JNL could not be written: Input/output error', done.stderr)
        self.assertEqual(s.read('NORVXMSG.JNL'), journal)
        # Nothing is cut back to a size it never learnt.
        self.assertNotIn('ftruncate', [name for name, _, _ in calls(trace)])
        self.assertEqual(s.read('REMIND.DAT'), OTHER + DUE)


class JamBaseDiskFull(unittest.TestCase):
    """msgform posting into a base whose every write in turn fails: the base
    is left exactly as it was, or the message is in it whole."""

    def msgform(self, cwd, inject=None):
        argv = [os.path.join(build_dir(), 'msgform', 'msgform'), '/LTR:reminder.out',
                '/MSG:MAIN', '/PRI', '/NET', '/TO:Pat', 'Caller']
        names = ['MAIN.jhr', 'MAIN.jdt', 'MAIN.jdx', 'MAIN.jlr']
        if inject:
            return run_traced(argv, cwd, names, inject, faketime_env(POSTER_TODAY))
        return subprocess.run(argv, cwd=cwd, env=dict(os.environ, **faketime_env(POSTER_TODAY)),
                              capture_output=True, timeout=60)

    def base(self, cwd):
        """The base's files, the messages' dates blanked: msgform stamps
        them by the machine's clock, which faketime does not reach."""
        files = {}
        for n in sorted(os.listdir(cwd)):
            if n.startswith('MAIN.'):
                with open(os.path.join(cwd, n), 'rb') as f:
                    files[n] = f.read()
        if 'MAIN.jhr' in files:
            files['MAIN.jhr'] = undated(files['MAIN.jhr'])
        return files

    def test_a_failing_write_at_every_point_leaves_the_base_whole(self):
        dir_ = tempfile.mkdtemp(prefix='norvx-jam-')
        self.addCleanup(shutil.rmtree, dir_, True)
        with open(os.path.join(dir_, 'REMINDER.OUT'), 'wb') as f:
            f.write(b'Dear Pat,\r\nremember the dentist.\r\n')
        for _ in range(2):
            self.assertEqual(self.msgform(dir_).returncode, 0)
        before = self.base(dir_)
        golden_dir = tempfile.mkdtemp(prefix='norvx-jam-')
        self.addCleanup(shutil.rmtree, golden_dir, True)
        for n in list(before) + ['REMINDER.OUT']:
            shutil.copy(os.path.join(dir_, n), golden_dir)
        self.assertEqual(self.msgform(golden_dir).returncode, 0)
        after = self.base(golden_dir)
        self.assertNotEqual(after, before)
        failed = 0
        for call in ('pwrite64', 'write', 'ftruncate', 'fsync'):
            for n in range(1, 8):
                with self.subTest(call=call, number=n):
                    for name, data in before.items():
                        with open(os.path.join(dir_, name), 'wb') as f:
                            f.write(data)
                    done = self.msgform(dir_, '%s:error=ENOSPC:when=%d' % (call, n))
                    self.assertIn(self.base(dir_), (before, after))
                    if done.returncode != 0:
                        failed += 1
                        self.assertEqual(self.base(dir_), before)
        self.assertGreater(failed, 0)


def undated(jhr):
    """The header file with each message's DateWritten and DateProcessed
    zero; the header block and everything else as they are."""
    out, at = bytearray(jhr), 1024
    while at + 76 <= len(out) and out[at:at + 4] == b'JAM\0':
        for date in (36, 44):
            out[at + date:at + date + 4] = bytes(4)
        at += 76 + int.from_bytes(out[at + 8:at + 12], 'little')
    return bytes(out)


class SourceDiskFull(ParlexTest):
    """PARLEX saving a source onto a full disk: the source stays whole."""

    def test_a_full_disk_keeps_the_source(self):
        # The temporary's name is fresh each time: its writes fail through a
        # size limit the work file (one record) keeps under and the source
        # (a long comment) does not; its flush and rename are the session's
        # only ones.
        for fault in ('size limit', 'fsync:error=EIO', 'rename:error=EIO'):
            with self.subTest(fault=fault):
                self.write('T.lng', [entry(1, 'Yes', 10), ';' + 'x' * 1000])
                before = self.read('T.lng')
                if fault == 'size limit':
                    argv = [sys.executable, '-c', LIMITED, '600', parlex(), 'T.lng']
                else:
                    argv = strace_argv([parlex(), 'T.lng'], self.dir, [], fault)
                with Door(argv, cwd=self.dir, line='none') as d:
                    self.wait_editing(d)
                    d.sysop.send('N' + ENTER)
                    self.wait_cursor(d, 6, 7)
                    self.escape(d)
                    d.sysop.wait_for(SAVE_QUESTION.rstrip())
                    d.sysop.send(ENTER)
                    d.sysop.wait_for('Unable to save "T.lng"')
                    self.assertEqual(d.wait_exit(), 2)
                self.assertEqual(self.read('T.lng'), before)
                self.assertEqual(os.listdir(self.dir), ['T.lng'])  # no temporary, no T.cpl


if __name__ == '__main__':
    unittest.main()
