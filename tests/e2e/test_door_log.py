"""NORVX.LOG of whole sessions: every line shape with its columns, the
operations in order, and no file at all when logging is off."""

import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from door_session import Scratch, command, enter_reminder, leave, record, to_menu  # noqa: E402

FAKE = '@2026-03-05 14:30:00'
TIME = r'\d\d:\d\d:\d\d'
DATE = r'\d\d-\d\d-\d{4}'  # every line's own date


class ActivityLog(unittest.TestCase):
    def setUp(self):
        self.s = Scratch()
        self.addCleanup(self.s.remove)

    def run_session(self, log='Y', style='E'):
        self.s.configure(log=log, style=style)
        self.s.caller('Pat Caller', 10)
        with open(self.s.path('REMIND.DAT'), 'w', newline='') as f:
            f.write(record('15.ALL.1996', command('Pat Caller'), 'monthly one'))
        d = self.s.start(faketime=FAKE)
        self.addCleanup(d.close)
        c = d.caller
        to_menu(d)
        c.send('1')
        c.wait_for('to continue', row=23)
        c.send('x')
        enter_reminder(d, '2', '3', '7', '1996', 'Dentist')
        c.wait_for(') Change language', row=11)
        c.send('3')
        c.wait_for('this reminder?')
        c.send('1')
        c.wait_for('to continue', row=23)
        c.send('x')
        c.wait_for(') Change language', row=11)
        c.send('5')
        c.wait_for('h) Jethro', row=12)
        c.send('g')
        c.wait_until(lambda: c.text(6)[21:24] == '1) ' and 'Information' not in c.text(6)
                     and c.text(11)[21:24] == '5) ')
        c.send('4')
        self.assertEqual(d.wait_exit(), 0)

    def test_a_whole_session(self):
        self.run_session()
        lines = self.s.read('NORVX.LOG').split('\r\n')
        self.assertEqual(lines[-1], '')
        shapes = [
            r'={70}',
            r'03-05-2026  14:30:0\d  Door entered by Pat Caller',
            DATE + r'  %s  Viewed the information screen' % TIME,
            DATE + r'  %s  Added reminder dated 07\.03\.1996' % TIME,
            DATE + r' {10}\+ Dentist',
            DATE + r'  %s  Reviewed own reminders' % TIME,
            DATE + r'  %s  Deleted reminder dated 15\.ALL\.1996' % TIME,
            DATE + r' {10}- monthly one',
            # The labels stay in the start-up language after the change.
            DATE + r'  %s  Change language: RUSSIAN' % TIME,
            DATE + r'  %s  Returned to Test BBS' % TIME,
        ]
        self.assertEqual(len(lines) - 1, len(shapes), lines)
        for line, shape in zip(lines, shapes):
            self.assertRegex(line, '^' + shape + '$')
        self.assertEqual(self.s.read('REMIND.DAT'),
                         record('07.03.1996', command('ALL'), 'Dentist'))

    def test_logging_off_writes_no_file(self):
        self.run_session(log='yes')
        self.assertFalse(self.s.exists('NORVX.LOG'))

    def test_a_failing_log_ends_with_the_error_report(self):
        os.mkdir(self.s.path('NORVX.LOG'))
        self.s.configure()
        self.s.caller()
        d = self.s.start()
        self.addCleanup(d.close)
        self.assertEqual(d.wait_exit(), 3)  # the door could not go on
        self.assertTrue(re.match(r'Vestra: ERROR # ', self.s.read('VESTRA.ERR')))


if __name__ == '__main__':
    unittest.main()
