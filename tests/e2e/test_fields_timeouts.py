"""The keyboard time-out and the caller's time limit end the session through
CloseDoor; the clock is moved and sped up with faketime, also across
midnight."""

import os
import shutil
import sys
import tempfile
import termios
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from harness import Door, prog  # noqa: E402


def in_wait_seconds(pid, timeout):
    """True once the program sleeps in a pause (the re-open's), not in its
    wait for keys."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        with open('/proc/%d/wchan' % pid) as f:
            if 'nanosleep' in f.read():
                return True
        time.sleep(0.002)
    return False


class SessionTimeouts(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix='norvx-e2e-timeouts-')

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def start(self, *args, line='direct', faketime=None, env=None):
        argv = [prog('field_demo')] + (['fossil'] if line == 'fossil' else []) + list(args)
        d = Door(argv, cwd=self.dir, line=line, faketime=faketime, env=env, timeout=30)
        self.addCleanup(d.close)
        d.caller.wait_for('Field 1:')
        return d

    def minutes_written_back(self):
        with open(os.path.join(self.dir, 'DOOR.SYS'), 'rb') as f:
            return int(f.read().decode('cp437').split('\r\n')[18])

    def test_keyboard_timeout_after_five_silent_minutes_across_midnight(self):
        for line in ('direct', 'fossil'):
            with self.subTest(line=line):
                d = self.start(line=line, faketime='@2026-03-05 23:59:50 x50')
                d.caller.send('a')  # a key starts the silence anew
                d.caller.wait_for('Field 1: a')
                d.caller.wait_for('Keyboard timeout after 5.0 minutes . . .', timeout=20)
                r, _ = d.sysop.wait_for('Keyboard timeout after 5.0 minutes . . .')
                self.assertEqual(d.sysop.cell(r, 21).fg, 12)
                d.caller.wait_for('Thank you for using Field Demo', timeout=5)
                self.assertEqual(d.wait_exit(), 0)
                self.assertGreater(d.caller.bells, 0)
                self.assertIn(self.minutes_written_back(), range(23, 26))
                d.close()
                os.remove(os.path.join(self.dir, 'DOOR.SYS'))

    def test_keys_still_arrive_after_the_idle_line_is_reopened(self):
        for line in ('direct', 'fossil'):
            with self.subTest(line=line):
                d = self.start(line=line, faketime='@2026-03-05 12:00:00 x20')
                d.caller.send('ab')
                d.caller.wait_for('Field 1: ab')
                time.sleep(3)  # about 60 s of silence: past the first window
                d.caller.send('c')
                d.caller.wait_for('Field 1: abc')
                time.sleep(6)  # about 120 s after the c: past both windows
                d.caller.send('d\r')  # an Enter still arrives as 13: the line is raw
                d.caller.wait_for('Got [abcd]')
                self.assertIsNone(d.returncode)
                d.close()

    def test_line_stays_raw_across_the_idle_reopen(self):
        # The second case is a host that hands the door its own terminal as
        # the line: there a Ctrl-C in cooked modes is a SIGINT.
        cooked = termios.ECHO | termios.ICANON | termios.ISIG
        for line, env in (('direct', None), ('host', {'NORVX_COM1': '/dev/tty'})):
            with self.subTest(line=line):
                d = Door([prog('field_demo')], cwd=self.dir, line=line, env=env,
                         faketime='@2026-03-05 12:00:00 x20', timeout=30)
                self.addCleanup(d.close)
                d.caller.wait_for('Field 1:')
                d.caller.send('a')
                d.caller.wait_for('Field 1: a')
                # After about 50 s of silence the line is closed for 2 s.
                self.assertTrue(in_wait_seconds(d.pid, timeout=5), 'no re-open seen')
                iflag, _, _, lflag = termios.tcgetattr(d.caller.slave)[:4]
                d.caller.send('\x03k\r')
                d.caller.wait_for('Got [ak]')
                self.assertEqual((lflag & cooked, iflag & termios.ICRNL), (0, 0))
                self.assertNotIn(b'^C', d.caller.raw)
                self.assertIsNone(d.returncode)
                d.close()

    def test_clock_set_back_is_no_silence(self):
        # Summer time ends 80 s in: 02:00:00 becomes 01:59:00 (a one-minute
        # shift keeps the test short; an hour behaves the same).
        d = self.start(faketime='@2026-11-01 01:58:40 x20',
                       env={'TZ': 'AAA0BBB-0:01,M3.2.0,M11.1.0'})
        for _ in range(24):  # a key every 5 s for two minutes of the door's clock
            d.caller.send('k')
            time.sleep(0.25)
        d.caller.send('\r')
        d.caller.wait_for('Got [' + 'k' * 24 + ']')
        self.assertNotIn(b'Keyboard timeout', d.caller.raw)
        self.assertIsNone(d.returncode)

    def test_time_limit_across_midnight(self):
        d = self.start('--minutes', '3', faketime='@2026-03-05 23:59:00 x50')
        d.sysop.wait_for('  3', row=25)
        d.caller.wait_for('Sorry, but your time has expired!', timeout=15)
        d.sysop.wait_for('Sorry, but your time has expired!')
        self.assertEqual(d.wait_exit(), 0)
        self.assertEqual(self.minutes_written_back(), 1)

    def test_sysop_takes_the_last_minutes(self):
        d = self.start('--minutes', '9', faketime='@2026-03-05 12:00:10 x20')
        d.sysop.wait_for('  9', row=25)
        d.sysop.send('\x1b[B')  # Down: five minutes less
        d.sysop.wait_for('  4', row=25)
        d.sysop.send('\x1b[B')  # none left: the next pass ends the session
        d.caller.wait_for('Sorry, but your time has expired!')
        self.assertEqual(d.wait_exit(), 0)
        self.assertEqual(self.minutes_written_back(), 0)


if __name__ == '__main__':
    unittest.main()
