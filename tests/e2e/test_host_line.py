"""Doors started the way Linux hosts start them: one pseudo-terminal as
standard input, output and controlling terminal (forkpty), nothing naming
a sysop's terminal. That terminal is the caller's: he gets no status line
and no sysop's page, and none of the sysop's keys works from it."""

import os
import shutil
import stat
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from door_session import Scratch, leave, norvx, to_menu  # noqa: E402
from harness import Door, prog  # noqa: E402

F3, F4, F5, F7, F8, F9, F10 = ('\x1bOR', '\x1bOS', '\x1b[15~', '\x1b[18~', '\x1b[19~',
                               '\x1b[20~', '\x1b[21~')
UP, DOWN, RIGHT, LEFT, HOME = '\x1b[A', '\x1b[B', '\x1b[C', '\x1b[D', '\x1b[H'
ALT_N, ALT_X = '\x1bn', '\x1bx'
SYSOP_KEYS = [F3, F4, F5, F7, F8, F9, F10, UP, DOWN, RIGHT, LEFT, HOME, ALT_N, ALT_X]
STATUS_TEXTS = (b'HOME=Help', b'F10=Chat', b'Add Time', b'Sec(0)')
# Leaves a mark if the sysop's shell is ever started.
SHELL = '#!/bin/sh\ntouch "$(dirname "$0")/SHELL.RAN"\n'


def drop_line(dir, number):
    with open(os.path.join(dir, 'DOOR.SYS'), 'rb') as f:
        return f.read().decode('cp437').split('\r\n')[number - 1]


class HostLine(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix='norvx-e2e-host-')
        self.shell = os.path.join(self.dir, 'shell.sh')
        with open(self.shell, 'w') as f:
            f.write(SHELL)
        os.chmod(self.shell, stat.S_IRWXU)

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def field_demo(self, env=None, faketime=None):
        d = Door([prog('field_demo'), 'fossil'], cwd=self.dir, line='host',
                 env=dict({'SHELL': self.shell}, **(env or {})), faketime=faketime)
        self.addCleanup(d.close)
        d.caller.wait_for('Field 1:')
        return d

    def assert_no_console_output(self, d):
        for text in STATUS_TEXTS:
            self.assertFalse(text in d.caller.raw, '%r reached the caller' % text)
        self.assertEqual(d.caller.text(24).strip() + d.caller.text(25).strip(), '')

    def test_sysop_keys_from_the_caller_do_nothing_however_often_sent(self):
        d = self.field_demo()
        for round in range(20):
            d.caller.send(''.join(SYSOP_KEYS))
            d.caller.send('\r')
            d.caller.wait_for('Field %d:' % (round + 2))
        self.assertTrue(d.running(), 'F8 or Alt-X from the caller ended the session')
        d.caller.send('quit\r')
        d.caller.wait_for('Thank you for using Field Demo')
        self.assertEqual(d.wait_exit(), 0)
        self.assertFalse(os.path.exists(os.path.join(self.dir, 'SHELL.RAN')), 'F5 ran a shell')
        self.assertFalse(b'CHAT' in d.caller.raw, 'F10 started a chat')
        self.assertEqual(drop_line(self.dir, 19), '30', 'time keys changed the minutes')
        self.assertEqual(drop_line(self.dir, 15), '20', 'level keys changed the level')
        self.assert_no_console_output(d)

    def test_a_console_named_as_the_callers_own_terminal_is_refused(self):
        for named in ('/dev/tty', '/dev/stdout', '/proc/self/fd/0'):
            with self.subTest(named=named):
                d = self.field_demo(env={'NORVX_CONSOLE': named})
                d.caller.send(F5 + F10 + 'x\r')
                d.caller.wait_for('Field 2:')
                self.assert_no_console_output(d)
                self.assertFalse(os.path.exists(os.path.join(self.dir, 'SHELL.RAN')))
                d.close()

    def test_door_under_a_host_shows_the_caller_only_his_screens(self):
        s = Scratch()
        self.addCleanup(s.remove)
        s.configure()
        s.caller()
        d = Door([norvx(), 'NORVX.CFG', '/FD'], cwd=s.dir, line='host')
        self.addCleanup(d.close)
        to_menu(d)
        d.caller.send('1')
        d.caller.wait_for('several languages')
        d.caller.send('\r')
        self.assertEqual(leave(d), 0)
        self.assert_no_console_output(d)


if __name__ == '__main__':
    unittest.main()
