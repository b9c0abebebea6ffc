"""The log-on notice, norvx NORVX.CFG /NOTICE[:days], as a host's log-on
sequence runs it: the caller's own reminders and those to all due today
and in the next days, in his language, a key or the time-out, and back
with the drop file written; nothing due shows nothing and returns at once."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from door_session import Scratch, command, damage_language, norvx, record  # noqa: E402
from harness import Door  # noqa: E402

TODAY = '@2026-03-05 09:00:00'   # a Thursday
FAST = TODAY + ' x20'            # the field's 180 s in 9
LONG_AGO = 946684800             # the drop file's time before the session


class Notice(unittest.TestCase):
    def setUp(self):
        self.s = Scratch()
        self.addCleanup(self.s.remove)
        self.s.configure()
        self.s.caller('Pat Caller')
        os.utime(self.s.path('DOOR.SYS'), (LONG_AGO, LONG_AGO))

    def reminders(self, *records):
        with open(self.s.path('REMIND.DAT'), 'w', newline='') as f:
            f.write(''.join(records))

    def start(self, *options, faketime=TODAY):
        d = Door([norvx(), 'NORVX.CFG'] + list(options), cwd=self.s.dir, line='direct',
                 faketime=faketime, timeout=20)
        self.addCleanup(d.close)
        return d

    def assert_written_back(self):
        self.assertGreater(os.stat(self.s.path('DOOR.SYS')).st_mtime, LONG_AGO)

    def test_what_falls_due_this_week_then_a_key(self):
        self.reminders(
            record('03-08-2026', command('Pat Caller'), 'in three days'),
            record('03-05-2026', command('PAT CALLER'), 'dentist today'),
            record('ALL-06-1996', command('ALL'), 'monthly club night'),
            record('03-06-2026', command('LEE'), 'not his'),
            record('03-16-2026', command('Pat Caller'), 'in eleven days'),
            record('03-04-2026', command('Pat Caller'), 'yesterday, never posted'),
            record('11.03.2026', command('Pat Caller'), 'dotted, in six days'),
        )
        d = self.start('/notice')
        c = d.caller
        c.wait_for('to continue', row=23)
        self.assertEqual(c.text(2).strip(), 'Reminders due soon')
        self.assertEqual([c.text(r).rstrip() for r in range(4, 8)], [
            ' Today       You   dentist today',
            ' 03-06-2026  All   monthly club night',
            ' 03-08-2026  You   in three days',
            ' 03-11-2026  You   dotted, in six days',
        ])
        self.assertEqual(c.text(8).strip(), '')
        self.assertIn('Open the Norvex door', c.text(21))
        self.assertEqual(c.cell(4, 14).fg, 10)   # his own in light green
        self.assertEqual(c.cell(5, 14).fg, 13)   # to all in light magenta
        c.send('x')
        self.assertEqual(d.wait_exit(), 0)
        self.assert_written_back()
        self.assertNotIn('Thank you for using', ' '.join(c.lines()))
        # Looking changes nothing and logs nothing.
        self.assertFalse(self.s.exists('REMIND.LCK'))
        self.assertFalse(self.s.exists('NORVX.LOG'))

        # Fourteen days ahead show the one in eleven days too.
        d = self.start('/NOTICE:14')
        d.caller.wait_for('in eleven days', row=8)
        d.caller.send('x')
        self.assertEqual(d.wait_exit(), 0)

    def test_nothing_due_shows_nothing_and_returns_at_once(self):
        for what, records in (('no REMIND.DAT', None),
                              ('none due', [record('03-20-2026', command('Pat Caller'), 'later'),
                                            record('03-05-2026', command('LEE'), 'not his')])):
            with self.subTest(what):
                if records:
                    self.reminders(*records)
                d = self.start('/NOTICE')
                self.assertEqual(d.wait_exit(timeout=5), 0)
                self.assertEqual(bytes(d.caller.raw), b'', 'not even the terminal query')
                self.assert_written_back()
                os.utime(self.s.path('DOOR.SYS'), (LONG_AGO, LONG_AGO))

    def test_the_time_out_returns_to_the_host(self):
        self.reminders(record('03-05-2026', command('ALL'), 'for everyone'))
        d = self.start('/NOTICE', faketime=FAST)
        d.caller.wait_for('for everyone', row=4)
        self.assertEqual(d.wait_exit(timeout=20), 0)
        self.assert_written_back()

    def test_a_hang_up_ends_it(self):
        self.reminders(record('03-05-2026', command('ALL'), 'for everyone'))
        d = self.start('/NOTICE')
        d.caller.wait_for('to continue', row=23)
        d.hangup()
        self.assertEqual(d.wait_exit(), 0)
        self.assert_written_back()

    def test_in_his_language_and_in_english_where_a_language_lacks_the_texts(self):
        self.reminders(record('03-05-2026', command('Pat Caller'), 'heute', 'GERMAN'))
        d = self.start('/NOTICE')
        d.caller.wait_for('Bald f\u00e4llige Erinnerungen', row=2)
        self.assertEqual(d.caller.text(4)[:12], ' Heute      ')
        d.caller.send('x')
        self.assertEqual(d.wait_exit(), 0)

        # A language made before the notice's texts: its own 63, the English notice.
        damage_language(self.s, 'OLD', idx_records=63)
        self.s.configure(language='OLD', style='E')
        self.reminders(record('06.03.2026', command('ALL'), 'tomorrow'))
        d = self.start('/NOTICE')
        d.caller.wait_for('Reminders due soon', row=2)
        self.assertEqual(d.caller.text(4).rstrip(), ' 06.03.2026  All   tomorrow')
        d.caller.send('x')
        self.assertEqual(d.wait_exit(), 0)

    def test_more_than_a_screen_and_a_bad_days_value(self):
        self.reminders(*[record('03-05-2026', command('ALL'), 'note %d' % n) for n in range(20)])
        d = self.start('/NOTICE')
        d.caller.wait_for('to continue', row=23)
        self.assertEqual(d.caller.text(18).strip(), 'Today       All   note 14')
        self.assertEqual(d.caller.text(19).strip(), '+5 more in the door')
        d.caller.send('x')
        self.assertEqual(d.wait_exit(), 0)

        for bad in ('/NOTICE:0', '/NOTICE:x', '/NOTICE:400'):
            d = Door([norvx(), 'NORVX.CFG', bad], cwd=self.s.dir, line='none')
            self.addCleanup(d.close)
            self.assertEqual(d.wait_exit(), 2, bad)
            d.close()


if __name__ == '__main__':
    unittest.main()
