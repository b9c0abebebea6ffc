"""Fields of a remote session set up by hand (progs/field_demo.cpp): what the
caller types, the sysop's status line on his screen only, the field time-out,
wrapping, and a caller's function keys that are no sysop keys."""

import os
import shutil
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from harness import Door, prog  # noqa: E402

PASSWORD = 'Zq9Secret'


class RemoteFields(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix='norvx-e2e-fields-')

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def start(self, *args, line='direct', **kw):
        argv = [prog('field_demo')] + (['fossil'] if line == 'fossil' else []) + list(args)
        d = Door(argv, cwd=self.dir, line=line, **kw)
        self.addCleanup(d.close)
        d.caller.wait_for('Field 1:')
        return d

    def results(self):
        with open(os.path.join(self.dir, 'RESULTS.TXT'), 'rb') as f:
            return f.read().decode('cp437').splitlines()

    def both(self, d, text):
        d.caller.wait_for(text)
        d.sysop.wait_for(text)

    def test_status_line_is_the_sysops_only(self):
        for line in ('direct', 'fossil'):
            with self.subTest(line=line):
                d = self.start(line=line)
                d.sysop.wait_for('HOME=Help', row=25)
                row24 = d.sysop.text(24)
                self.assertTrue(row24.startswith('2 (38400) Jane Caller'), row24)
                self.assertEqual(row24.index('Field Demo 1.0'), 31)  # (79 - 14) / 2 = column 32
                self.assertEqual(d.sysop.cell(24, 1), (('2', 14, 4, False)))
                self.assertEqual(d.sysop.cell(24, 40).bg, 7)
                self.assertIn('Sec(0)=20', d.sysop.text(25))
                self.assertIn('Times On=12', d.sysop.text(25))
                self.assertEqual(d.sysop.text(25)[70:73], ' 30')
                d.caller.send('hello\r')
                self.both(d, 'Got [hello]')
                self.assertEqual(d.caller.text(24).strip(), '')
                self.assertEqual(d.caller.text(25).strip(), '')
                for text in (b'HOME=Help', b'Jane Caller', PASSWORD.encode()):
                    self.assertNotIn(text, d.caller.raw)
                self.assertNotIn(PASSWORD, '\n'.join(d.sysop.lines()))
                d.close()

    def test_echo_colours_on_both_sides(self):
        d = self.start()
        d.caller.send('abc')
        d.sysop.wait_for('Field 1: abc')
        r, c = d.caller.wait_for('Field 1: abc')
        self.assertEqual(d.caller.cell(r, c + 9), ('a', 14, 1, False))
        self.assertEqual(d.sysop.cell(r, c + 9), ('a', 14, 1, False))
        d.caller.send('\b\bZ\r')
        self.both(d, 'Got [aZ]')

    def test_sysop_types_into_the_field_too(self):
        d = self.start()
        d.caller.send('ab')
        d.sysop.wait_for('Field 1: ab')
        d.sysop.send('cd\r')
        self.both(d, 'Got [abcd]')

    def test_field_timeout_is_told_apart_from_text(self):
        d = self.start('--timeout', '30', faketime='@2026-03-05 12:00:00 x20')
        # A key every 2 seconds of the door's clock: the field's own time-out
        # counts from its start, not from the last key.
        timed_out = False
        for _ in range(60):
            d.caller.send('t')
            timed_out = any('Got [<timed out>]' in t for t in d.caller.lines())
            if timed_out:
                break
            time.sleep(0.1)
        self.assertTrue(timed_out, 'no time-out while the caller kept typing')
        self.both(d, 'Got [<timed out>]')
        self.assertEqual(self.results(), ['<timed out>'])
        d.caller.wait_for('Field 2:')
        self.assertIsNone(d.returncode)

    def test_field_timeout_across_midnight(self):
        d = self.start('--timeout', '30', faketime='@2026-03-05 23:59:50 x20')
        started = time.monotonic()
        self.both(d, 'Got [<timed out>]')
        # 30 seconds of the clock, a second and a half of real time: not at
        # midnight, ten seconds in, and not never.
        self.assertGreater((time.monotonic() - started) * 20, 26)
        self.assertEqual(self.results(), ['<timed out>'])

    def test_long_line_wraps_at_the_last_blank(self):
        d = self.start()
        typed = ('lorem ipsum dolor sit amet ' * 4).rstrip()  # 107 characters
        d.caller.send(typed + '\r')
        # The sysop's screen is drawn when the door next waits: wait for both.
        self.both(d, 'Got [lorem')
        self.assertEqual(self.results(), [typed])
        # The character typed in column 79 moves its word to the next row.
        blank = typed[:70].rindex(' ')
        for side in (d.caller, d.sysop):
            self.assertEqual(side.text(1).rstrip(), 'Field 1: ' + typed[:blank])
            self.assertEqual(side.text(2).rstrip(), typed[blank + 1:])

    def test_backspace_takes_the_wrapped_row_back(self):
        d = self.start()
        typed = ('lorem ipsum dolor sit amet ' * 4).rstrip()
        blank = typed[:70].rindex(' ')
        d.caller.send(typed)
        d.caller.wait_for(typed[blank + 1:], row=2)
        # The second row empty, then the first row back: its blank and "u" go.
        d.caller.send('\b' * (len(typed) - blank - 1 + 3) + 'XY')
        self.both(d, 'Field 1: ' + typed[:blank - 1] + 'XY')
        for side in (d.caller, d.sysop):
            self.assertEqual(side.text(2).strip(), '')
            self.assertEqual(side.cursor(), (1, 10 + blank + 1))
        d.caller.send('\r')
        d.caller.wait_for('Got [')
        self.assertEqual(self.results(), [typed[:blank - 1] + 'XY'])

    def test_typing_after_backspace_into_a_full_row_wraps_once(self):
        d = self.start()
        first = 'x' * 69 + ' '  # its blank in column 79
        d.caller.send(first + 'more')
        d.caller.wait_for('more', row=2)
        # The second row empty, then the first back with the cursor in column 80.
        d.caller.send('\b' * 5 + 'Z')
        for side in (d.caller, d.sysop):
            side.wait_until(lambda s: s.text(2).rstrip() == 'Z')
            self.assertEqual(side.text(1).rstrip(), 'Field 1: ' + 'x' * 69)
        d.caller.send('\r')
        d.caller.wait_for('Got [')
        self.assertEqual(self.results(), [first + 'Z'])

    def test_echo_off_still_takes_the_characters(self):
        d = self.start('--noecho')
        d.caller.send('hidden\r')
        self.both(d, 'Got [hidden]')
        for side in (d.caller, d.sysop):
            self.assertEqual(side.text(1).rstrip(), 'Field 1:')

    def test_hang_up_in_a_field_ends_the_session(self):
        for line in ('direct', 'fossil'):
            with self.subTest(line=line):
                d = self.start(line=line)
                d.caller.send('half')
                d.sysop.wait_for('Field 1: half')
                d.hangup()
                d.sysop.wait_for('Carrier lost ...')
                self.assertEqual(d.wait_exit(), 0)
                self.assertTrue(os.path.exists(os.path.join(self.dir, 'DOOR.SYS')))
                d.close()
                os.remove(os.path.join(self.dir, 'DOOR.SYS'))

    def test_max_length_with_auto_enter(self):
        d = self.start('--max', '5', '--auto')
        d.caller.send('abcdefg')
        self.both(d, 'Got [abcde]')
        d.caller.wait_for('Field 2: fg')

    def test_callers_function_keys_are_no_sysop_keys(self):
        d = self.start()
        d.sysop.wait_for(' 30', row=25)
        # F5 and F10 as a PC keyboard gives them (plain text from the caller),
        # F10, F5 and Up as a terminal does (keys that are no text).
        d.caller.send(b'\x00?\x00D\x1b[21~\x1b[15~\x1b[A\x00H\r')
        self.both(d, 'Got [?DH]')
        for side in (d.caller, d.sysop):
            screen = '\n'.join(side.lines())
            self.assertNotIn('Sysop has exited', screen)
            self.assertNotIn('CHAT', screen)
        self.assertEqual(d.sysop.text(25)[70:73], ' 30')
        self.assertIsNone(d.returncode)


if __name__ == '__main__':
    unittest.main()
