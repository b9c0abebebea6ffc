"""Start-up: the title screen with GOODUSER.TXT, and the configurations and
languages the door refuses before it shows anything."""

import os
import re
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from door_session import Door, Scratch, command, damage_language, enter_reminder, leave, norvx, record, to_menu  # noqa: E402,E501

ERR_LINE = r'^Vestra: ERROR #  %d  in Line 0  ON \d\d-\d\d-\d{4} AT \d\d:\d\d:\d\d\r\n$'
CANNOT_RUN = 'This door cannot run now; the sysop has been told.'
FAILED = 3  # the exit code of a session that could not go on


class Start(unittest.TestCase):
    def setUp(self):
        self.s = Scratch()
        self.addCleanup(self.s.remove)
        self.s.caller()

    def start(self):
        d = self.s.start()
        self.addCleanup(d.close)
        return d

    def test_title_screen(self):
        self.s.configure(good_user='y')
        self.s.write('GOODUSER.TXT', ['Lee is our good user', 'second line'])
        d = self.start()
        c = d.caller
        c.wait_for('to continue', row=23)
        self.assertEqual(c.text(4)[30:48].strip('\u2502 '), 'NORVEX')
        self.assertEqual(c.text(5)[30:48].strip('\u2502 '), 'REMINDER')
        self.assertEqual(c.cell(4, 38)[1:3], (11, 4))
        self.assertEqual(c.text(14).strip(), 'Never forget a date again!')
        self.assertEqual(c.text(16).strip(), 'Test BBS')
        self.assertEqual(c.text(18).strip(), 'Your sysop Pat Sysop welcomes you!')
        self.assertEqual(c.text(19).strip(), 'Lee is our good user')
        self.assertEqual(c.cell(5, 6).char, '\u256c')  # the panel of character 206
        to_menu(d)
        self.assertEqual(leave(d), 0)

    def test_the_title_drawn_while_the_terminal_answers_leaves_only_after_the_answer(self):
        # Real time: the harness counts the late answer's delay in real seconds.
        self.s.configure()
        screens = []
        for answer, queries in ((True, 1), (3, 2), (False, 2)):
            with self.subTest(answer=answer):
                d = self.s.start(answer_dsr=answer, timeout=20)
                d.caller.wait_for('to continue', timeout=10)
                raw = d.caller.raw
                self.assertEqual(raw.count(b'\x1b[6n'), queries)
                # One title, drawn for what the answer said: the one made
                # ahead for a terminal that did not answer in time never left.
                self.assertEqual(raw.count(b'NORVEX'), 1)
                after = raw.rsplit(b'\x1b[6n', 1)[1]
                if answer is False:
                    self.assertNotIn(b'\x1b', after)
                else:
                    self.assertEqual(d.caller.text(4)[30:48].strip('\u2502 '), 'NORVEX')
                    screens.append((d.caller.lines(), d.caller.cursor()))
                d.caller.send('x')
                d.caller.wait_for('4) Exit')
                d.caller.send('4')
                self.assertEqual(d.wait_exit(), 0)
        # Drawn ahead and kept, or drawn after a late answer: the same
        # screen, the cursor in the same place.
        self.assertEqual(screens[0], screens[1])

    def test_late_answers_to_the_terminal_query_are_never_keys(self):
        # A terminal 2-4 s late: its first answer comes during the second
        # attempt, its second one at the title; neither is a key.
        self.s.configure()
        d = self.s.start(faketime='@2026-03-05 21:10:00 x5', answer_dsr=False)
        self.addCleanup(d.close)
        c = d.caller
        c.wait_raw(b'\x1b[6n', start=c.wait_raw(b'\x1b[6n') + 1)
        c.send('\x1b[1;1R')
        c.wait_for('to continue', row=23)
        c.send('\x1b[23;58R')
        time.sleep(0.4)  # two door seconds: a key would have left the title by now
        self.assertIn('to continue', c.text(23))
        self.assertEqual(c.text(4)[30:48].strip('\u2502 '), 'NORVEX')
        c.send('\x1b[12;40Rx')  # the title waits for this real key
        c.wait_for(') Change language', row=11)
        self.assertEqual(leave(d), 0)

    def test_good_user_line_off_empty_or_missing(self):
        self.s.write('GOODUSER.TXT', ['not shown'])
        self.s.configure(good_user='N')
        d = self.start()
        d.caller.wait_for('to continue', row=23)
        self.assertEqual(d.caller.text(19).strip(), '')
        d.close()

        self.s.write('GOODUSER.TXT', ['', 'not the first line'])
        self.s.configure(good_user='Y')
        d = self.start()
        d.caller.wait_for('to continue', row=23)
        self.assertEqual(d.caller.text(19).strip(), '')
        d.close()

        os.remove(self.s.path('GOODUSER.TXT'))
        d = self.start()
        self.assertEqual(d.wait_exit(), FAILED)
        d.caller.wait_for(CANNOT_RUN)
        self.assertRegex(self.s.read('VESTRA.ERR'), ERR_LINE % 53)
        os.remove(self.s.path('VESTRA.ERR'))
        d.close()

        # Switched off, the missing file is never opened.
        self.s.configure(good_user='N')
        d = self.start()
        to_menu(d)
        self.assertEqual(leave(d), 0)
        self.assertFalse(self.s.exists('VESTRA.ERR'))

    def test_refused_configurations_and_languages(self):
        damage_language(self.s, 'CUT', cpl_bytes=200)
        damage_language(self.s, 'SHORT', idx_records=40)
        # No session is logged; with logging on, NORVX.LOG gets the one line
        # that names the cause.
        cases = [
            ('date style', dict(style='X'), 5, 'the date style is neither E nor U'),
            ('too few items', dict(items=['MAIN', 'ENGLISH', 'U', '100', 'Y']), 62,
             'fewer than six door items'),
            ('sysop level', dict(sysop_level='sysop'), 13, 'the sysop level is not a whole number'),
            ('language', dict(language='KLINGON'), 53,
             'KLINGON.cpl and KLINGON.idx are not both'),
            ('.cpl cut short', dict(language='CUT'), 53, 'CUT.cpl and CUT.idx are not both'),
            ('.idx with 40 texts', dict(language='SHORT'), 53, 'or lack texts'),
        ]
        for what, config, code, cause in cases:
            with self.subTest(what):
                self.s.configure(**config)
                d = self.start()
                self.assertEqual(d.wait_exit(), FAILED)
                self.assertRegex(self.s.read('VESTRA.ERR'), ERR_LINE % code)
                self.assertNotIn('NORVEX', re.sub(r'\s+', ' ', ' '.join(d.caller.lines())))
                d.caller.wait_for(CANNOT_RUN)
                log = self.s.read('NORVX.LOG').splitlines()
                self.assertEqual(len(log), 1, log)
                self.assertRegex(log[0], r'^\d\d-\d\d-\d{4}  \d\d:\d\d:\d\d  error %d \(' % code)
                self.assertIn(cause, log[0])
                os.remove(self.s.path('VESTRA.ERR'))
                os.remove(self.s.path('NORVX.LOG'))
                d.close()

    def test_a_caller_on_the_hosts_line_is_told_when_the_door_cannot_start(self):
        # Standard input and output are the caller's before any drop file is
        # read: a missing configuration, a missing drop file, the wrong kind.
        cases = [
            ('configuration missing', 'NOSUCH.CFG', {}, 'NOSUCH.CFG'),
            ('drop file missing', 'NORVX.CFG', dict(drop='GONE/DOOR.SYS'), 'GONE/DOOR.SYS'),
            ('no drop-file kind', 'NORVX.CFG', dict(drop='CALLER.TXT'), 'CALLER.TXT'),
        ]
        for what, cfg, config, named in cases:
            with self.subTest(what):
                self.s.configure(**config)
                d = Door([norvx(), cfg, '/FD'], cwd=self.s.dir, line='fossil', faketime='+0 x20')
                self.addCleanup(d.close)
                d.sysop.send(' ')  # the error screen's wait, on the sysop's keyboard
                self.assertEqual(d.wait_exit(), FAILED)
                d.caller.wait_for(CANNOT_RUN)
                self.assertEqual(d.caller.cursor()[1], 1)  # a whole line, ended
                # The sysop is told in NORVX.LOG (logging is on) and on his screen.
                log = self.s.read('NORVX.LOG').splitlines() if cfg == 'NORVX.CFG' else []
                self.assertTrue(all(named in line for line in log), log)
                d.close()
                for name in ('NORVX.LOG', 'VESTRA.ERR'):
                    if self.s.exists(name):
                        os.remove(self.s.path(name))

    def test_a_long_name_leaves_the_status_lines_right_hand_fields(self):
        self.s.configure()
        self.s.caller('N' * 100)
        d = self.start()
        d.sysop.wait_for('to continue', row=23)
        row = d.sysop.wait_for('Norvex v1.1', row=24)
        self.assertLess(row[1] + len('Norvex v1.1') - 1, 70)  # its last column
        self.assertRegex(d.sysop.text(24), r'^\d+ +\(19200E?\) N+  +Norvex v1\.1 +\d+ 21:45 $')
        to_menu(d)
        self.assertEqual(leave(d), 0)

    def test_items_may_run_over_lines(self):
        self.s.configure(items=['"MY, BASE",ENGLISH', 'e,  100 ,Y', 'N'])
        d = self.start()
        to_menu(d)
        self.assertEqual(leave(d), 0)
        self.assertIn('Door entered by Pat Caller', self.s.read('NORVX.LOG'))

    def test_command_line_local_session_reads_the_door_items(self):
        self.s.configure(base='LOCAL BASE', style='E', sysop_level=0)
        d = Door([norvx(), 'NORVX.CFG', 'LOCAL'], cwd=self.s.dir, line='none')
        self.addCleanup(d.close)
        d.sysop.wait_for('to continue', row=23)
        d.sysop.send('x')
        # Level 0 of the local session reaches sysop level 0.
        d.sysop.wait_for('6) Change language', row=11)
        enter_reminder(d, '1', '2', '3', '2026', 'local one')
        d.sysop.wait_for('6) Change language', row=11)
        d.sysop.send('5')
        self.assertEqual(d.wait_exit(), 0)
        self.assertEqual(self.s.read('REMIND.DAT'),
                         record('03.02.2026', command('SysOp', 'LOCAL BASE'), 'local one'))

    def test_a_session_on_the_hosts_line(self):
        self.s.configure()
        d = Door([norvx(), 'NORVX.CFG', '/FD'], cwd=self.s.dir, line='fossil')
        self.addCleanup(d.close)
        to_menu(d)
        d.sysop.wait_for('1) Information', row=6)
        self.assertEqual(leave(d), 0)


if __name__ == '__main__':
    unittest.main()
