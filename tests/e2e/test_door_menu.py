"""The main menu's keys by security level, the message for a key that is no
choice, the information screen, the language choice and the time-outs."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from door_session import Scratch, command, damage_language, enter_reminder, leave, record, to_menu  # noqa: E402

# Sixty times faster: the 180-second menu wait takes three real seconds.
FAST = '@2026-03-05 12:00:00 x60'


def menu_rows(c):
    return [c.text(r)[21:60].rstrip() for r in range(6, 12)]


class MenuKeys(unittest.TestCase):
    def setUp(self):
        self.s = Scratch()
        self.addCleanup(self.s.remove)

    def session(self, level, sysop_level, faketime=None, name='Pat Caller'):
        self.s.configure(sysop_level=sysop_level)
        self.s.caller(name, level)
        d = self.s.start(faketime=faketime)
        self.addCleanup(d.close)
        to_menu(d)
        d.caller.wait_for(') Change language', row=11)
        return d

    def test_keys_by_signed_level(self):
        sysop = ['1) Information', '2) Enter a reminder', '3) Review your reminders',
                 '4) Review all reminders (sysop)', '5) Exit to the BBS', '6) Change language']
        caller = sysop[:3] + ['', '4) Exit to the BBS', '5) Change language']
        for level, sysop_level, rows in ((100, 100, sysop), (99, 100, caller),
                                         (-5, -10, sysop), (-11, -10, caller)):
            with self.subTest(level=level, sysop_level=sysop_level):
                d = self.session(level, sysop_level)
                self.assertEqual(menu_rows(d.caller), rows)
                self.assertEqual(d.caller.cell(6, 22)[1:3], (15, 2))  # "1)" highlighted
                self.assertEqual(d.caller.cell(6, 25)[1:3], (0, 2))
                self.assertEqual(leave(d), 0)
                d.close()

    def test_a_key_that_is_no_choice_shows_for_one_second(self):
        d = self.session(99, 100)
        c = d.caller
        for key in ('6', '\r'):
            c.send(key)
            c.wait_for('Invalid choice!', row=14)
            self.assertEqual(c.text(14)[28:43], 'Invalid choice!')
            self.assertEqual(c.cell(14, 29)[1:3], (12, 0))
            c.wait_until(lambda: 'Invalid' not in c.text(14), timeout=3)
        # Without the sysop choice 5 opens the language menu and 4 leaves.
        c.send('5')
        c.wait_for('a) Sysop', row=5)
        c.send('z')
        c.wait_for('4) Exit to the BBS', row=10)
        c.send('4')
        c.wait_for('Brought to you by', row=2)
        self.assertEqual(d.wait_exit(), 0)

    def test_a_key_sequence_is_one_key(self):
        """Arrows and function keys at the continue prompts and the menu: a
        prompt takes the whole sequence as its key, the menu's field none of
        it, so no byte of one reaches the menu as a choice."""
        self.s.configure(sysop_level=100)
        self.s.caller('Pat Caller', 10)
        d = self.s.start()
        self.addCleanup(d.close)
        c = d.caller
        c.wait_for('to continue', row=23)
        c.send('\x1b[A')  # Up
        c.wait_for(') Change language', row=11)
        c.send('\x1bOP' + '\x1b[15~' + '1')  # F1, F5, then the information screen
        c.wait_for('to continue', row=23)
        c.send('\x1b[1;5D')  # Ctrl-Left
        c.wait_for(') Change language', row=11)
        self.assertEqual(leave(d), 0)
        self.assertFalse(c.was_shown('Invalid choice!'))

    def test_information_screen(self):
        d = self.session(10, 100)
        c = d.caller
        c.send('1')
        c.wait_for('Norvex Reminder', row=2)
        c.wait_for('Leave a reminder and it reaches you', row=4)
        c.wait_for('to continue', row=23)
        self.assertIn('Tip:', c.text(12))
        self.assertEqual(c.text(8).strip(), '')
        c.send(' ')
        self.assertEqual(leave(d), 0)

    def test_language_change_changes_the_menu_and_the_stored_language(self):
        d = self.session(10, 100)
        c = d.caller
        c.send('5')
        c.wait_for('h) Jethro', row=12)
        self.assertEqual([c.text(r)[25:27] for r in range(5, 13)],
                         ['a)', 'b)', 'c)', 'd)', 'e)', 'f)', 'g)', 'h)'])
        c.send('c')
        c.wait_until(lambda: menu_rows(c)[0].startswith('1) ') and
                     menu_rows(c)[0] != '1) Information' and menu_rows(c)[5].startswith('5) '))
        french = menu_rows(c)
        enter_reminder(d, '2', '1', '5', '1996', 'bonjour')
        c.wait_until(lambda: menu_rows(c) == french)
        c.send('5')  # the French menu's language choice
        c.wait_for('h) ', row=12)
        c.send('B')
        c.wait_for('1) Information', row=6)
        enter_reminder(d, '2', '2', '5', '1996', 'hello')
        self.assertEqual(leave(d), 0)
        self.assertEqual(self.s.read('REMIND.DAT'),
                         record('01-05-1996', command('ALL'), 'bonjour', 'FRENCH') +
                         record('02-05-1996', command('ALL'), 'hello', 'ENGLISH'))
        log = self.s.read('NORVX.LOG')
        self.assertIn('  Change language: FRENCH\r\n', log)
        self.assertIn('  Change language: ENGLISH\r\n', log)
        self.assertIn('  Added reminder dated 01-05-1996\r\n', log)

    def test_a_language_without_files_keeps_the_current_one(self):
        for ext in ('cpl', 'idx'):
            os.remove(self.s.path('GERMAN.' + ext))
        damage_language(self.s, 'FRENCH', cpl_bytes=300)
        damage_language(self.s, 'SPANISH', idx_records=61)
        d = self.session(10, 100)
        c = d.caller
        for key in 'dce':
            c.send('5')
            c.wait_for('h) Jethro', row=12)
            c.send(key)
            c.wait_for('1) Information', row=6)
            self.assertEqual(c.text(11)[21:60].rstrip(), '5) Change language')
        enter_reminder(d, '2', '1', '5', '1996', 'still english')
        self.assertEqual(leave(d), 0)
        self.assertIn('\r\nENGLISH\r\n', self.s.read('REMIND.DAT'))
        log = self.s.read('NORVX.LOG')
        for name in ('GERMAN', 'FRENCH', 'SPANISH'):
            self.assertNotIn(name, log)


class TimeOuts(unittest.TestCase):
    def setUp(self):
        self.s = Scratch()
        self.addCleanup(self.s.remove)
        self.s.configure()
        self.s.caller()

    def start(self):
        d = self.s.start(faketime=FAST)
        self.addCleanup(d.close)
        to_menu(d)
        d.caller.wait_for(') Change language', row=11)
        return d

    def test_a_continue_prompt_ends_after_the_keyboard_time_out(self):
        d = self.s.start(faketime=FAST)
        self.addCleanup(d.close)
        d.caller.wait_for('to continue', row=23)
        d.caller.wait_for('Keyboard timeout', timeout=10)
        self.assertEqual(d.wait_exit(), 0)

    def test_main_menu_waits_180_seconds_then_leaves(self):
        d = self.start()
        started = time.monotonic()
        d.caller.wait_for('Brought to you by', row=2, timeout=8)
        # 180 fake seconds are 3 real ones; the menu did not go early.
        self.assertGreater(time.monotonic() - started, 2.5)
        self.assertEqual(d.wait_exit(), 0)
        self.assertRegex(self.s.read('NORVX.LOG'), r'\d\d:\d\d:\d\d  Returned to Test BBS\r\n$')

    def test_language_menu_waits_60_seconds_then_returns_to_the_menu(self):
        # Ten times faster: a second of the clock is a tenth of a real one,
        # close enough to tell 60 seconds from 50 or 70.
        d = self.s.start(faketime='@2026-03-05 12:00:00 x10')
        self.addCleanup(d.close)
        to_menu(d)
        c = d.caller
        c.send('5')
        c.wait_for('h) Jethro', row=12)
        started = time.monotonic()
        c.wait_for('1) Information', row=6, timeout=12)
        waited = (time.monotonic() - started) * 10
        self.assertGreater(waited, 55)
        self.assertLess(waited, 70)
        self.assertTrue(d.running())
        self.assertEqual(leave(d), 0)

    def test_a_date_field_time_out_leaves_without_saving(self):
        d = self.start()
        c = d.caller
        c.send('2')
        c.wait_for('Enter a reminder for:', row=6)
        c.send('1')
        c.wait_until(lambda: c.text(3)[64:66] == '--')
        c.send('3\r')
        c.wait_for('Brought to you by', row=2, timeout=8)
        self.assertEqual(d.wait_exit(), 0)
        self.assertEqual(self.s.read('REMIND.DAT'), '')

    def test_the_recipient_menu_time_out_asks_for_a_name_without_its_box(self):
        d = self.start()
        c = d.caller
        c.send('2')
        c.wait_for('Enter a reminder for:', row=6)
        c.wait_for('> ', row=12, timeout=8)
        self.assertNotIn('Enter A Name', '\n'.join(c.lines()))
        c.send('lee\r')
        c.wait_until(lambda: c.text(3)[64:66] == '--')
        self.assertTrue(d.running())

    def test_the_message_and_confirmation_time_outs_leave_without_saving(self):
        for confirm in (False, True):
            with self.subTest(at='confirmation' if confirm else 'message'):
                d = self.start()
                c = d.caller
                c.send('2')
                c.wait_for('Enter a reminder for:', row=6)
                c.send('2')
                for text, row in (('1\r', 3), ('2\r', 4), ('2030', 5)):
                    c.wait_until(lambda: c.text(row)[64:66] == '--')
                    c.send(text)
                c.wait_until(lambda: c.text(11)[8:69] == '-' * 61)
                if confirm:
                    c.send('unsaved\r')
                    c.wait_for('1) Save', row=16)
                c.wait_for('Brought to you by', row=2, timeout=8)
                self.assertEqual(d.wait_exit(), 0)
                self.assertEqual(self.s.read('REMIND.DAT'), '')
                self.assertNotIn('Added', self.s.read('NORVX.LOG'))
                d.close()

    def test_the_name_field_time_out_stores_no_reminder_for_minus_one(self):
        d = self.start()
        c = d.caller
        c.send('2')
        c.wait_for('Enter a reminder for:', row=6)
        c.send('3')
        c.wait_for('Enter A Name')
        c.wait_for('Brought to you by', row=2, timeout=8)
        self.assertEqual(d.wait_exit(), 0)
        self.assertFalse(self.s.exists('REMIND.DAT'))

    def test_the_keep_or_delete_question_asks_again_after_its_time_out(self):
        with open(self.s.path('REMIND.DAT'), 'w', newline='') as f:
            f.write(record('03-07-1996', command('Pat Caller'), 'pat one'))
        d = self.start()
        c = d.caller
        c.send('3')
        c.wait_for('this reminder?')
        started = time.monotonic()
        # Asked again once its 180 seconds (3 real ones) are over, on the same row.
        c.wait_until(lambda: c.raw.count(b'this reminder?') == 2, timeout=8)
        self.assertGreater(time.monotonic() - started, 2.7)
        row = c.cursor()[0]
        self.assertEqual(c.text(row).count('this reminder?'), 2)
        self.assertTrue(d.running())
        c.send('1')
        c.wait_for('to continue', row=23)
        c.send('x')
        self.assertEqual(leave(d), 0)
        self.assertEqual(self.s.read('REMIND.DAT'), '')


if __name__ == '__main__':
    unittest.main()
