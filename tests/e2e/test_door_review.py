"""The own review (the whole recipient is the caller's name, blind to case) and the
sysop review: what is shown, what the answers do, the order of what stays."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from door_session import Scratch, command, enter_reminder, leave, record, to_menu  # noqa: E402

PAT = record('03-07-1996', command('Pat Caller'), 'pat one')
ALL = record('ALL-05-1996', command('ALL'), 'for all')
UPPER = record('04-01-1996', command('PAT CALLER'), 'typed name')
LONGER = record('05-01-1996', command('Pat Callerson'), 'longer name')
PAT2 = record('06-01-1996', command('Pat Caller'), 'pat two')
OTHER = record('07-01-1996', command('LEE'), 'for lee')


class Review(unittest.TestCase):
    def setUp(self):
        self.s = Scratch()
        self.addCleanup(self.s.remove)

    def session(self, level=10, name='Pat Caller'):
        self.s.configure(sysop_level=100)
        self.s.caller(name, level)
        d = self.s.start()
        self.addCleanup(d.close)
        to_menu(d)
        return d

    def answer(self, d, text, key):
        c = d.caller
        c.wait_until(lambda: any(text in line for line in c.lines()) and
                     'this reminder?' in c.text(c.cursor()[0]))
        c.send(key)

    def test_own_review_is_the_whole_recipient_blind_to_case(self):
        with open(self.s.path('REMIND.DAT'), 'w', newline='') as f:
            f.write(OTHER + PAT + ALL + UPPER + LONGER + PAT2)
        d = self.session()
        c = d.caller
        c.send('3')
        # Pat's two and the one typed for him in upper case; never ALL, never
        # the longer name that holds his.
        self.answer(d, '03-07-1996  pat one', '1')
        self.answer(d, '04-01-1996  typed name', '\r')
        self.answer(d, '06-01-1996  pat two', '2')
        c.wait_for('to continue', row=23)
        shown = '\n'.join(c.lines())
        self.assertNotIn('for all', shown)
        self.assertNotIn('longer name', shown)
        self.assertNotIn('for lee', shown)
        c.send('x')
        self.assertEqual(leave(d), 0)
        self.assertEqual(self.s.read('REMIND.DAT'), OTHER + ALL + UPPER + LONGER + PAT2)

    def test_saves_after_an_end_of_file_mark_or_empty_lines_are_found(self):
        for tail in ('\x1a', '\r\n\r\n'):
            with self.subTest(tail=repr(tail)):
                with open(self.s.path('REMIND.DAT'), 'w', newline='') as f:
                    f.write(PAT + tail)
                d = self.session()
                enter_reminder(d, '1', '5', '6', '2030', 'saved after')
                d.caller.wait_for(') Change language', row=11)
                d.caller.send('3')
                self.answer(d, 'pat one', '2')
                self.answer(d, '05-06-2030  saved after', '2')
                d.caller.wait_for('to continue', row=23)
                d.caller.send('x')
                self.assertEqual(leave(d), 0)
                self.assertEqual(self.s.read('REMIND.DAT'),
                                 PAT + record('05-06-2030', command('Pat Caller'), 'saved after'))

    def test_a_save_into_a_file_cut_inside_a_record_is_refused(self):
        cut = PAT + '05-01-1996\r\nENGLISH\r\n'
        with open(self.s.path('REMIND.DAT'), 'w', newline='') as f:
            f.write(cut)
        d = self.session()
        enter_reminder(d, '1', '5', '6', '2030', 'refused')
        self.assertEqual(d.wait_exit(), 3)  # the door could not go on
        self.assertRegex(self.s.read('VESTRA.ERR'), r'^Vestra: ERROR #  62 ')
        self.assertEqual(self.s.read('REMIND.DAT'), cut)

    def test_a_short_name_owns_no_longer_names(self):
        others = [record('01-0%d-1996' % i, command(name), 'for ' + name)
                  for i, name in enumerate(('SAL SMITH', 'WALTER', 'ALL', 'Al Bundy'), 1)]
        with open(self.s.path('REMIND.DAT'), 'w', newline='') as f:
            f.write(''.join(others))
        d = self.session(name='AL')
        c = d.caller
        c.send('3')
        c.wait_for('There are no reminders to review.', row=11)
        self.assertNotIn('for ', '\n'.join(c.lines()))
        c.send('x')
        self.assertEqual(leave(d), 0)
        self.assertEqual(self.s.read('REMIND.DAT'), ''.join(others))

    def test_a_long_review_scrolls_a_25_row_caller(self):
        # Past row 23 the caller's screen must scroll, so each reminder stays
        # in sight above its question instead of being written over.
        mine = [record('%02d-01-1997' % n, command('Pat Caller'), 'note %02d' % n)
                for n in range(1, 13)]
        with open(self.s.path('REMIND.DAT'), 'w', newline='') as f:
            f.write(''.join(mine))
        d = self.session()
        d.caller.send('3')
        for n in range(1, 13):
            self.answer(d, 'note %02d' % n, '1')
            self.assertIn('note %02d' % (n - 1) if n > 1 else 'note 01',
                          '\n'.join(d.caller.lines()))
        d.caller.wait_for('to continue', row=23)
        d.caller.send('x')
        self.assertEqual(leave(d), 0)

    def test_repeated_question_and_nothing_of_ones_own(self):
        with open(self.s.path('REMIND.DAT'), 'w', newline='') as f:
            f.write(PAT + OTHER)
        d = self.session()
        c = d.caller
        c.send('3')
        self.answer(d, 'pat one', '3')
        for key in ('x', '0', '1'):
            c.send(key)
        c.wait_for('to continue', row=23)
        c.send('x')
        c.wait_for('1) ', row=6)
        before = os.stat(self.s.path('REMIND.DAT'))
        c.send('3')
        c.wait_for('There are no reminders to review.', row=11)
        c.send('x')
        self.assertEqual(leave(d), 0)
        self.assertEqual(self.s.read('REMIND.DAT'), OTHER)
        after = os.stat(self.s.path('REMIND.DAT'))
        self.assertEqual((before.st_ino, before.st_mtime_ns), (after.st_ino, after.st_mtime_ns))
        self.assertFalse(self.s.exists('REMIND.TMP'))

    def test_missing_and_cut_short_files(self):
        """Abandoned, the review leaves the file as it was; the session's end
        records the error in VESTRA.ERR."""
        for content, code in ((None, 53), (PAT + 'cut\r\nshort\r\n', 62)):
            with self.subTest(code=code):
                if content is not None:
                    with open(self.s.path('REMIND.DAT'), 'w', newline='') as f:
                        f.write(content)
                d = self.session()
                c = d.caller
                c.send('3')
                c.wait_for('There are no reminders to review.', row=11)
                c.send('x')
                self.assertFalse(self.s.exists('VESTRA.ERR'))
                self.assertEqual(leave(d), 0)
                self.assertRegex(self.s.read('VESTRA.ERR'),
                                 r'^Vestra: ERROR #  %d  AT LINE  0  ON \d\d-\d\d-\d{4} AT '
                                 r'\d\d:\d\d:\d\d\r\n$' % code)
                os.remove(self.s.path('VESTRA.ERR'))
                if content is None:
                    self.assertFalse(self.s.exists('REMIND.DAT'))
                else:
                    self.assertEqual(self.s.read('REMIND.DAT'), content)
                d.close()

    def test_sysop_review_shows_every_recipient_and_keeps_the_order(self):
        with open(self.s.path('REMIND.DAT'), 'w', newline='') as f:
            f.write(OTHER + ALL + UPPER + PAT2)
        d = self.session(level=100, name='Sy Sop')
        c = d.caller
        c.send('4')
        for recipient, shown, key in (('LEE', 'for lee', '2'), ('ALL', 'for all', '1'),
                                      ('PAT CALLER', 'typed name', '1'),
                                      ('Pat Caller', 'pat two', '\r')):
            c.wait_until(lambda: recipient in [l.rstrip() for l in c.lines()])
            self.answer(d, shown, key)
        c.wait_for('to continue', row=23)
        c.send('x')
        self.assertEqual(leave(d), 0)
        self.assertEqual(self.s.read('REMIND.DAT'), OTHER + PAT2)
        log = self.s.read('NORVX.LOG')
        self.assertIn('Reviewed all reminders', log)
        self.assertNotIn('Deleted', log)

    def test_a_failed_replace_keeps_the_file_and_is_reported(self):
        with open(self.s.path('REMIND.DAT'), 'w', newline='') as f:
            f.write(PAT + OTHER)
        os.mkdir(self.s.path('REMIND.TMP'))  # the new file cannot be written
        d = self.session()
        d.caller.send('3')
        self.answer(d, 'pat one', '1')
        self.assertEqual(d.wait_exit(), 3)  # the door could not go on
        self.assertRegex(self.s.read('VESTRA.ERR'), r'^Vestra: ERROR #  75  in Line 0  ON ')
        self.assertEqual(self.s.read('REMIND.DAT'), PAT + OTHER)

    def test_sysop_review_of_an_empty_file(self):
        self.s.write('REMIND.DAT', [])
        d = self.session(level=100)
        d.caller.send('4')
        d.caller.wait_for('There are no reminders to review.', row=11)
        d.caller.send('x')
        self.assertEqual(leave(d), 0)


if __name__ == '__main__':
    unittest.main()
