"""A full disk and failing writes on each of the door's files (strace
injects the errors; a file-size limit gives the short write of a disk that
fills up in the middle): each ends in the error report or its fallback, and
nothing that was there before is lost."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from door_session import (Scratch, command, enter_reminder, leave, norvx, record,  # noqa: E402
                          to_menu)
from faults import traced_door  # noqa: E402
from harness import Door  # noqa: E402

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
        self.assertEqual(d.wait_exit(), 0)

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
        d = traced_door(self.s, ['REMIND.DAT'], 'read:error=EIO', timeout=20)
        self.addCleanup(d.close)
        to_menu(d)
        d.caller.send('3')
        d.caller.wait_for('There are no reminders to review.', row=11)
        d.caller.send('x')
        self.assertEqual(leave(d), 0)
        self.assert_nothing_lost()
        self.assertEqual(self.errors_after_the_earlier_one(), '')

    def test_a_drop_file_that_cannot_be_read(self):
        d = traced_door(self.s, ['DOOR.SYS'], 'read:error=EIO', faketime=FAST, timeout=20)
        self.addCleanup(d.close)
        self.assertEqual(d.wait_exit(), 0)
        self.assertRegex(self.errors_after_the_earlier_one(), r'^Vestra: ERROR #  57  in Line 30 ')
        self.assertEqual(self.drop_file(), self.door_sys)
        self.assert_nothing_lost()


if __name__ == '__main__':
    unittest.main()
