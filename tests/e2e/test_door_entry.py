"""Entering reminders: REMIND.DAT compared byte for byte in both date
styles, the month 99, the name field, the confirmation and the fields that
keep a record readable."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from door_session import Scratch, command, enter_reminder, leave, record, to_menu  # noqa: E402


class EnterReminder(unittest.TestCase):
    def setUp(self):
        self.s = Scratch()
        self.addCleanup(self.s.remove)

    def session(self, style='U', name='Pat Caller', base='MAIN'):
        self.s.configure(style=style, base=base)
        self.s.caller(name)
        d = self.s.start()
        self.addCleanup(d.close)
        to_menu(d)
        return d

    def test_himself_all_and_a_typed_name_in_both_styles(self):
        dates = {'U': ('03-07-1996', '01-05-1996', 'ALL-15-2026', '12-31-1999'),
                 'E': ('07.03.1996', '05.01.1996', '15.ALL.2026', '31.12.1999')}
        for style, (own, public, monthly, named_all) in dates.items():
            with self.subTest(style=style):
                d = self.session(style, name='Pat MacCaller', base='LOCAL BASE')
                enter_reminder(d, '1', '3', '7', '1996', 'Dentist at ten')
                enter_reminder(d, '2', '1', '5', '1996', ' Meeting, all welcome ')
                enter_reminder(d, '3', '99', '15', '2026', 'x' * 61, name='john smith')
                enter_reminder(d, '3', '12', '31', '1999', 'party', name='all')
                self.assertEqual(leave(d), 0)
                self.assertEqual(self.s.read('REMIND.DAT'),
                                 record(own, command('Pat MacCaller', 'LOCAL BASE'),
                                        'Dentist at ten') +
                                 record(public, command('ALL', 'LOCAL BASE'),
                                        ' Meeting, all welcome ') +
                                 record(monthly, command('JOHN SMITH', 'LOCAL BASE'), 'x' * 61) +
                                 record(named_all, command('ALL', 'LOCAL BASE'), 'party'))
                os.remove(self.s.path('REMIND.DAT'))
                d.close()

    def test_e_style_and_the_month_shown_as_all(self):
        d = self.session('E')
        c = d.caller
        c.send('2')
        c.wait_for('Enter a reminder for:', row=6)
        c.send('2')
        c.wait_until(lambda: c.text(3)[64:66] == '--')
        c.send('99')
        c.wait_for('ALL', row=3)
        self.assertEqual(c.cell(3, 65)[1:3], (15, 1))
        c.wait_until(lambda: c.text(4)[64:66] == '--')
        c.send('5\r')
        c.wait_for('05', row=4)
        c.wait_until(lambda: c.text(5)[64:68] == '----')
        c.send('1996')
        c.wait_until(lambda: c.text(11)[8:69] == '-' * 61)
        c.send('monthly\r')
        c.wait_for('1) Save', row=16)
        c.send('1')
        self.assertEqual(leave(d), 0)
        self.assertEqual(self.s.read('REMIND.DAT'),
                         record('05.ALL.1996', command('ALL'), 'monthly'))

    def test_confirmation_asks_again_and_re_entry_keeps_the_recipient(self):
        d = self.session()
        c = d.caller
        enter_reminder(d, '3', '1', '2', '2000', 'first try', name='lee', confirm='0')
        for key in ('4', '\r', 'x'):
            c.send(key)
        c.send('2')
        # The old values stay until the fields are blanked again.
        c.wait_until(lambda: c.text(3)[64:66] == '--')
        self.assertEqual(c.text(11)[8:69].rstrip(), '')
        for text in ('2\r', '3\r', '2001'):
            c.send(text)
        c.wait_until(lambda: c.text(11)[8:69] == '-' * 61)
        c.send('second try\r')
        c.wait_for('1) Save', row=16)
        c.send('1')
        self.assertEqual(leave(d), 0)
        self.assertEqual(self.s.read('REMIND.DAT'),
                         record('02-03-2001', command('LEE'), 'second try'))

    def test_re_entry_after_a_monthly_date_blanks_the_whole_month(self):
        d = self.session()
        c = d.caller
        enter_reminder(d, '2', '99', '5', '1996', 'monthly', confirm='2')
        c.wait_until(lambda: c.text(3)[64:66] == '--')
        self.assertEqual(c.text(3)[64:67], '-- ')
        c.send('1\r')
        c.wait_until(lambda: c.text(3)[64:66] == '01')
        self.assertEqual(c.text(3)[64:67], '01 ')
        for text, row in (('5\r', 4), ('1996', 5)):
            c.wait_until(lambda: c.text(row)[64:66] == '--')
            c.send(text)
        c.wait_until(lambda: c.text(11)[8:69] == '-' * 61)
        c.send('once\r')
        c.wait_for('1) Save', row=16)
        c.send('1')
        self.assertEqual(leave(d), 0)
        self.assertEqual(self.s.read('REMIND.DAT'), record('01-05-1996', command('ALL'), 'once'))

    def test_cancel_and_an_empty_field_store_nothing(self):
        d = self.session()
        c = d.caller
        enter_reminder(d, '1', '1', '1', '2000', 'cancelled', confirm='3')
        c.wait_for('1) ', row=6)
        c.send('2')
        c.wait_for('Enter a reminder for:', row=6)
        c.send('1')
        for text in ('1\r', '1\r'):
            c.wait_until(lambda: '--' in c.text(3) + c.text(4))
            c.send(text)
        c.wait_until(lambda: c.text(5)[64:68] == '----')
        c.send('\r')
        self.assertEqual(leave(d), 0)
        # The entry opened the file; nothing was written to it.
        self.assertEqual(self.s.read('REMIND.DAT'), '')

    def test_an_empty_or_unpostable_name_stores_nothing(self):
        d = self.session()
        c = d.caller
        for name in ('', '   ', 'bob > nul'):
            c.send('2')
            c.wait_for('Enter a reminder for:', row=6)
            c.send('3')
            c.wait_for('Enter A Name')
            c.wait_for('> ')
            c.send(name + '\r')
            c.wait_for('1) ', row=6)
            self.assertNotIn('Enter A Name', '\n'.join(c.lines()))
        self.assertEqual(leave(d), 0)
        self.assertFalse(self.s.exists('REMIND.DAT'))

    def test_a_comma_or_leading_quote_in_a_date_part_is_asked_again(self):
        d = self.session()
        c = d.caller
        c.send('2')
        c.wait_for('Enter a reminder for:', row=6)
        c.send('1')
        c.wait_until(lambda: c.text(3)[64:66] == '--')
        c.send('1,')
        c.wait_until(lambda: c.text(3)[64:66] == '--')
        c.send('"1')
        c.wait_until(lambda: c.text(3)[64:66] == '--')
        c.send('4\r')
        c.wait_until(lambda: c.text(4)[64:66] == '--')
        c.send('5\r')
        c.wait_until(lambda: c.text(5)[64:68] == '----')
        c.send('19,6')
        c.wait_until(lambda: c.text(5)[64:68] == '----')
        c.send('1996')
        c.wait_until(lambda: c.text(11)[8:69] == '-' * 61)
        c.send('kept, with commas\r')
        c.wait_for('1) Save', row=16)
        c.send('1')
        self.assertEqual(leave(d), 0)
        self.assertEqual(self.s.read('REMIND.DAT'),
                         record('04-05-1996', command('Pat Caller'), 'kept, with commas'))

    def test_a_typed_minus_one_is_text_like_any_other(self):
        d = self.session()
        c = d.caller
        # The month keeps the text as typed, as for any value but 1-9 and 99.
        enter_reminder(d, '3', '-1', '5', '1996', '-1', name='-1')
        self.assertEqual(c.text(3)[64:66], '-1')
        self.assertEqual(leave(d), 0)
        self.assertEqual(self.s.read('REMIND.DAT'), record('-1-05-1996', command('-1'), '-1'))


if __name__ == '__main__':
    unittest.main()
