"""The sysop's keys on his own terminal: chat typed from both sides, F8,
time and level keys, the help page, the local display and the shell."""

import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from harness import Door, prog  # noqa: E402

F5, F8, F9, F10 = '\x1b[15~', '\x1b[19~', '\x1b[20~', '\x1b[21~'
UP, DOWN, RIGHT, LEFT, HOME = '\x1b[A', '\x1b[B', '\x1b[C', '\x1b[D', '\x1b[H'


class SysopKeys(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix='norvx-e2e-sysop-')

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def start(self, *args, line='direct', env=None, faketime=None):
        argv = [prog('field_demo')] + (['fossil'] if line == 'fossil' else []) + list(args)
        d = Door(argv, cwd=self.dir, line=line, env=env, faketime=faketime)
        self.addCleanup(d.close)
        d.caller.wait_for('Field 1:')
        d.sysop.wait_for('HOME=Help', row=25)
        return d

    def both(self, d, text):
        d.caller.wait_for(text)
        return d.sysop.wait_for(text)

    def test_chat_typed_from_both_sides(self):
        for line in ('direct', 'fossil'):
            with self.subTest(line=line):
                d = self.start(line=line)
                d.caller.send('before')
                d.caller.wait_for('Field 1: before')
                d.sysop.send(F10)
                self.both(d, 'Sysop CHAT active at ')
                d.caller.send('hello sysop\r')
                self.both(d, 'hello sysop')
                d.sysop.send('hi caller\r')
                self.both(d, 'hi caller')
                d.caller.send('ab')
                d.caller.wait_for('ab')
                d.sysop.send('cd')
                r, c = self.both(d, 'abcd')
                self.assertEqual(d.caller.cell(r, c).fg, 10)
                d.caller.send('\r')
                d.sysop.send('\x1b')
                self.both(d, 'Sysop CHAT ended at ')
                self.both(d, 'Press <ENTER> to Continue')
                d.caller.send('\r')
                self.both(d, 'Field 1: before')
                self.assertNotIn('CHAT', d.caller.text(1))
                d.caller.send('!\r')
                self.both(d, 'Got [before!]')
                self.assertIsNone(d.returncode)
                d.close()

    def test_chat_minutes_are_given_back(self):
        for start, chat_at in (('12:00:00', '12:0'), ('23:58:30', '23:5')):
            with self.subTest(start=start):
                d = self.start('--timeout', '120', faketime='@2026-03-05 %s x60' % start)
                d.sysop.wait_for(' 30', row=25)
                d.caller.send('before')
                d.caller.wait_for('Field 1: before')
                d.sysop.send(F10)
                self.both(d, 'Sysop CHAT active at ' + chat_at)
                # Minutes used go on (past midnight in the second case)...
                d.sysop.wait_until(lambda s: s.text(24)[70:73] >= '  3', timeout=10)
                self.assertEqual(d.sysop.text(25)[70:73], ' 30')  # ...minutes left do not
                d.sysop.send('\x1b')
                self.both(d, 'Press <ENTER> to Continue')
                self.assertEqual(d.sysop.text(25)[70:73], ' 30')
                # Nor does the chat count against the field's own time-out.
                d.caller.send('\r')
                d.caller.wait_for('Field 1: before')
                d.caller.send('!\r')
                self.both(d, 'Got [before!]')
                self.assertEqual(d.sysop.text(25)[70:73], ' 30')
                d.close()

    def test_f8_ends_the_session_with_the_goodbye(self):
        d = self.start()
        d.sysop.send(UP)
        d.sysop.wait_for(' 35', row=25)
        d.sysop.send(F8)
        self.both(d, 'Thank you for using Field Demo')
        d.caller.wait_for('Please wait while Night Owl reloads.')
        self.assertEqual(d.wait_exit(), 0)
        with open(os.path.join(self.dir, 'DOOR.SYS'), 'rb') as f:
            self.assertEqual(f.read().decode('cp437').split('\r\n')[18], '35')

    def test_time_level_and_help_keys(self):
        d = self.start()
        d.sysop.send(UP + UP)
        d.sysop.wait_for(' 40', row=25)
        d.sysop.send(DOWN)
        d.sysop.wait_for(' 35', row=25)
        d.sysop.send(RIGHT + RIGHT + LEFT)
        d.sysop.wait_for('Sec(0)=21', row=25)
        d.sysop.send(HOME)
        d.sysop.wait_for('F10=Chat', row=25)
        self.assertIn('= Add Time', d.sysop.text(24))
        d.sysop.send('\x1bOR')  # F3: printer on, shown at once
        d.sysop.wait_for('Print[Y]', row=25)
        d.sysop.send(HOME)
        d.sysop.wait_for('HOME=Help', row=25)
        d.caller.send('x\r')
        self.both(d, 'Got [x]')
        self.assertNotIn(b'Add Time', d.caller.raw)
        self.assertNotIn(b'Sec(0)', d.caller.raw)

    def test_after_call_keys_only_for_pcboard_kinds(self):
        for kind, shown in (('1', 'XN '), ('3', '   ')):
            with self.subTest(kind=kind):
                d = self.start('--kind', kind)
                seen = ''
                for key in ('\x1bx', '\x1bn', '\x1bn'):  # Alt-X, Alt-N, Alt-N
                    d.sysop.send(key + RIGHT)
                    d.sysop.wait_until(lambda s: 'Sec(0)=%d' % (21 + len(seen)) in s.text(25))
                    seen += d.sysop.text(24)[73]
                self.assertEqual(seen, shown)
                if kind == '1':
                    self.assertTrue(d.sysop.cell(24, 74).blink)
                d.sysop.send(HOME)
                d.sysop.wait_for('F10=Chat', row=25)
                long_texts = 'ALT-N = NEXT' in d.sysop.text(24)
                self.assertEqual(long_texts, kind == '1')
                self.assertNotIn(b'ALT-N', d.caller.raw)
                d.close()

    def test_local_display_off_and_on(self):
        d = self.start()
        self.assertFalse(d.sysop.screen.cursor.hidden)
        d.sysop.send(F9)
        d.sysop.wait_until(lambda s: all(not t.strip() for t in s.lines()))
        d.sysop.wait_until(lambda s: s.screen.cursor.hidden)
        d.caller.send('unseen\r')
        d.caller.wait_for('Got [unseen]')
        d.caller.wait_for('Field 2:')
        self.assertFalse(any('unseen' in t for t in d.sysop.lines()))
        self.assertTrue(d.sysop.screen.cursor.hidden)
        d.sysop.send(F9)
        d.sysop.wait_for('HOME=Help', row=25)
        d.sysop.wait_until(lambda s: not s.screen.cursor.hidden)
        # The session as it now stands, what came while off included.
        d.sysop.wait_for('Got [unseen]')
        d.caller.send('seen\r')
        self.both(d, 'Got [seen]')

    def test_chat_or_shell_with_the_display_off_gives_the_caller_his_screen_back(self):
        for key in (F10, F5):
            with self.subTest(key='F10' if key == F10 else 'F5'):
                d = self.start(env={'SHELL': '/bin/sh', 'PS1': '$ '})
                d.caller.send('first\r')
                d.caller.wait_for('Field 2:')
                d.sysop.send(F9)
                d.sysop.wait_until(lambda s: all(not t.strip() for t in s.lines()))
                d.caller.send('half')
                d.caller.wait_for('Field 2: half')
                before = d.caller.lines()[:23]
                d.sysop.send(key)
                if key == F10:
                    self.both(d, 'Sysop CHAT active at ')
                    d.sysop.send('\x1b')
                else:
                    d.sysop.wait_for('$')
                    d.sysop.send('exit\r')
                d.caller.wait_for('Press <ENTER> to Continue')
                d.caller.send('\r')
                d.caller.wait_until(lambda c: c.lines()[:23] == before)
                # Hidden again: the sysop's terminal stays blank.
                self.assertFalse(any('Got [first]' in t for t in d.sysop.lines()))
                d.caller.send('way\r')
                d.caller.wait_for('Got [halfway]')
                d.close()

    def test_shell_on_the_sysops_terminal(self):
        d = self.start(env={'SHELL': '/bin/sh', 'PS1': '$ '})
        d.caller.send('half')
        d.caller.wait_for('Field 1: half')
        d.sysop.send(F5)
        d.caller.wait_for('Sysop has exited to DOS ...')
        d.sysop.wait_for('$')
        d.sysop.send('echo shell-$((6*7))\r')
        d.sysop.wait_for('shell-42')
        d.sysop.send('exit\r')
        self.both(d, "I'm back. Thanks for waiting!")
        d.sysop.wait_for('HOME=Help', row=25)
        self.assertNotIn(b'shell-42', d.caller.raw)
        d.caller.send('\r')
        self.both(d, 'Field 1: half')
        d.caller.send('way\r')
        self.both(d, 'Got [halfway]')


if __name__ == '__main__':
    unittest.main()
