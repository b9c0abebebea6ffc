"""The harness against a stand-in whose bytes are known, then the screen demo
program read back on both screens."""

import os
import sys
import tempfile
import time
import unittest
from unittest import mock

sys.path.insert(0, os.path.dirname(__file__))
from harness import Cell, Door, prog  # noqa: E402

PYTHON = '/usr/bin/python3'

# Writes known bytes to both sides, then reports every read of the line on
# the sysop's row 10 until 'q' (status 3), end of line (5) or SIGHUP (6).
STAND_IN = r'''
import os, sys, signal, tty
line = sys.argv[1]
if line == 'fossil':
    rd, wr = 0, 1
    con = os.open(os.environ['NORVX_CONSOLE'], os.O_RDWR | os.O_NOCTTY)
    signal.pthread_sigmask(signal.SIG_BLOCK, [signal.SIGHUP])
else:
    rd = wr = os.open(os.environ['NORVX_COM1'], os.O_RDWR | os.O_NOCTTY)
    con = 1
tty.setraw(rd)
tty.setraw(con)
os.write(wr, b"\x1b[3;3fjunk\x1b[2J"
             b"\x1b[1;33;44mY\x1b[0;37;40mw\x1b[0;30;47mk\x1b[1;30;40md"
             b"\x1b[0m\x1b[5;31;47mR\x1b[1;35;45m\x1b[5;35;45mM\x1b[0m\xc9\xcd\xbb\xb0"
             b"\x1b[5;10fX\x07\x07\x1b[6n")
os.write(con, "\x1b[3;5H\x1b[0;93;44mY\x1b[37mw\x1b[5;91mr\x1b[0m\u2554\u2550\u2557"
              "\x1b[1;34;42mb\x1b[22mn".encode())
while True:
    try:
        got = os.read(rd, 100)
    except OSError:
        got = b''
    if not got:
        hup = line == 'fossil' and signal.sigtimedwait([signal.SIGHUP], 3)
        os._exit(6 if hup else 5)
    os.write(con, b"\x1b[10;1H\x1b[K" + repr(got).encode())
    if got == b'\x0c':
        os.write(wr, b'\x0c')
    if got == b'q':
        os._exit(3)
'''


def stand_in(line):
    return [PYTHON, '-c', STAND_IN, line]


def check_run(test, side, row, col, text, fg, bg, blink=False):
    """Each cell of `text` from (row, col) on: its character, and its colours
    (only the background for a blank, whose foreground nobody sees)."""
    for i, ch in enumerate(text):
        cell = side.cell(row, col + i)
        where = '%s %d,%d' % (side.name, row, col + i)
        if ch == ' ':
            test.assertEqual((cell.char, cell.bg, cell.blink), (ch, bg, blink), where)
        else:
            test.assertEqual(cell, Cell(ch, fg, bg, blink), where)


class HarnessSelfTest(unittest.TestCase):
    def test_colour_pairs_map_to_pc_numbers(self):
        with Door(stand_in('direct')) as d:
            d.caller.wait_for('X')
            d.sysop.wait_for('bn')
            caller = [('Y', 14, 1, False), ('w', 7, 0, False), ('k', 0, 7, False),
                      ('d', 8, 0, False), ('R', 4, 7, True), ('M', 13, 5, True),
                      ('╔', 7, 0, False), ('═', 7, 0, False), ('╗', 7, 0, False),
                      ('░', 7, 0, False)]
            for col, want in enumerate(caller, 1):
                self.assertEqual(d.caller.cell(1, col), Cell(*want), col)
            sysop = [('Y', 14, 1, False), ('w', 7, 1, False), ('r', 12, 1, True),
                     ('╔', 7, 0, False), ('═', 7, 0, False), ('╗', 7, 0, False),
                     ('b', 9, 2, False), ('n', 1, 2, False)]
            for col, want in enumerate(sysop, 5):
                self.assertEqual(d.sysop.cell(3, col), Cell(*want), col)

    def test_caller_terminal_behaves_like_an_ansi_bbs_terminal(self):
        with Door(stand_in('direct')) as d:
            d.caller.wait_for('X')
            # ESC[2J homed the cursor, so the colours started at 1,1.
            self.assertEqual(d.caller.text(3).strip(), '')
            self.assertEqual(d.caller.cursor(), (5, 11))
            self.assertEqual(d.caller.bells, 2)
            self.assertIn(b'\x1b[1;33;44mY', d.caller.raw)
            d.sysop.wait_for(r"b'\x1b[5;11R'", row=10)
            d.caller.send('\x0c')
            d.caller.wait_until(lambda s: s.text(5).strip() == '')
            self.assertEqual(d.caller.cursor(), (1, 1))

    def test_typing_and_hangup_on_each_line(self):
        # (line, answer_dsr, status after the hang-up)
        cases = [('direct', True, 5), ('direct', False, 5), ('fossil', True, 6)]
        for line, answer, status in cases:
            with self.subTest(line=line, answer=answer), \
                    Door(stand_in(line), line=line, answer_dsr=answer) as d:
                d.caller.wait_for('X')
                if answer:
                    d.sysop.wait_for(r"b'\x1b[5;11R'", row=10)
                d.caller.send('╔')  # code page 437 byte C9
                d.sysop.wait_for("b'\\xc9'", row=10)
                d.hangup()
                self.assertEqual(d.wait_exit(), status)

    def test_host_mode_is_one_pty_as_forkpty_gives(self):
        # Reports what a door sees of its terminal, then waits for the hang-up.
        code = ("import os, signal; signal.pthread_sigmask(signal.SIG_BLOCK, [signal.SIGHUP]);"
                "t = [os.ttyname(f) for f in (0, 1, 2)];"
                "os.close(os.open('/dev/tty', os.O_RDWR));"
                "os.write(1, ('same=%s leader=%s console=%s ' % (len(set(t)) == 1,"
                " os.getsid(0) == os.getpid() == os.tcgetpgrp(0),"
                " 'NORVX_CONSOLE' in os.environ)).encode() + b'ready');"
                "signal.sigwait([signal.SIGHUP]); os._exit(4)")
        with mock.patch.dict(os.environ, NORVX_CONSOLE='/dev/null'), \
                Door([PYTHON, '-c', code], line='host') as d:
            self.assertIsNone(d.sysop)
            d.caller.wait_for('same=True leader=True console=False ready')
            d.hangup()
            self.assertEqual(d.wait_exit(), 4, 'SIGHUP from the kernel')

    def test_delayed_dsr_answer(self):
        with Door(stand_in('direct'), answer_dsr=0.5) as d:
            d.caller.wait_for('X')
            started = time.monotonic()
            d.sysop.wait_for(r"b'\x1b[5;11R'", row=10)
            self.assertGreaterEqual(time.monotonic() - started, 0.3)

    def test_sysop_keys_and_exit_status(self):
        code = ("import os, tty; tty.setraw(0); os.write(1, b'ready'); k = os.read(0, 10);"
                "os.write(1, b'got ' + k); os._exit(len(k))")
        with Door([PYTHON, '-c', code], line='none') as d:
            self.assertIsNone(d.caller)
            d.sysop.wait_for('ready')
            d.sysop.send('\x1b[A')
            d.sysop.wait_for('got')
            self.assertEqual(d.wait_exit(), 3)

    def test_failed_wait_shows_the_screen(self):
        with Door(stand_in('direct')) as d:
            d.caller.wait_for('X')
            with self.assertRaises(AssertionError) as err:
                d.caller.wait_for('absent', timeout=0.2)
            self.assertIn('timed out', str(err.exception))
            self.assertIn(' 5|         X', str(err.exception))
            d.caller.send('q')
            started = time.monotonic()
            with self.assertRaises(AssertionError) as err:
                d.caller.wait_for('absent', timeout=30)
            self.assertIn('exited with status 3', str(err.exception))
            self.assertLess(time.monotonic() - started, 5)

    def test_close_ends_a_running_program(self):
        d = Door([PYTHON, '-c', 'import time; time.sleep(60)'], line='none')
        d.close()
        self.assertEqual(d.returncode, -15)

    def test_faketime_moves_and_speeds_the_clock(self):
        code = ("import time, select; t = time.monotonic(); select.select([], [], [], 2);"
                "print(time.strftime('%Y-%m-%d %H:%M'), round(time.monotonic() - t))")
        started = time.monotonic()
        with Door([PYTHON, '-c', code], line='none',
                  faketime='@2026-03-05 23:59:50 x20') as d:
            self.assertEqual(d.wait_exit(), 0)
            self.assertEqual(d.sysop.text(1).strip(), '2026-03-05 23:59 2')
        self.assertLess(time.monotonic() - started, 1.5)


# The demonstration's layout (see tests/e2e/progs/screen_demo.cpp).
SHADE, DIM_SHADE = (11, 1), (3, 0)
FRAME, FILL, TITLE = (15, 1), (14, 1), (14, 4)


class ScreenDemoTest(unittest.TestCase):
    def start(self, line, faketime=None):
        self.tmp = tempfile.TemporaryDirectory()
        self.addCleanup(self.tmp.cleanup)
        argv = [prog('screen_demo')] + (['fossil'] if line == 'fossil' else [])
        d = Door(argv, cwd=self.tmp.name, line=line, faketime=faketime)
        self.addCleanup(d.close)
        for side in (d.caller, d.sysop):
            side.wait_for('Type a key:', row=14)
        return d

    def check_screen(self, side):
        run = lambda row, col, text, colours, blink=False: check_run(
            self, side, row, col, text, *colours, blink)
        run(1, 31, 'Norvex screen demo', (15, 0))
        run(2, 5, '░' * 56, SHADE)
        run(4, 5, '░' * 5, SHADE)
        run(4, 10, '╔' + '═' * 9 + '╡', FRAME)
        run(4, 21, ' Norvex ', TITLE)
        run(4, 29, '╞' + '═' * 10 + '╗', FRAME)
        run(4, 41, '░' * 20, SHADE)
        for row in range(5, 10):
            run(row, 10, '║', FRAME)
            run(row, 40, '║', FRAME)
            run(row, 41, '░░', DIM_SHADE)
            run(row, 43, '░' * 18, SHADE)
        run(5, 11, ' ' * 29, FILL)
        run(6, 11, ' ', FILL)
        run(6, 12, 'Press ', (7, 1))
        run(6, 18, 'Q', (12, 1))
        run(6, 19, ' to quit', (7, 1))
        run(6, 27, ' ' * 13, FILL)
        run(8, 12, 'Dark', (3, 1))
        run(8, 16, ' and ', (7, 1))
        run(8, 21, 'blink', (15, 1), blink=True)
        run(10, 10, '╚' + '═' * 29 + '╝', FRAME)
        run(10, 41, '░░', DIM_SHADE)
        run(11, 5, '░' * 7, SHADE)
        run(11, 12, '░' * 31, DIM_SHADE)
        run(11, 43, '░' * 18, SHADE)
        run(12, 5, '░' * 56, SHADE)
        run(14, 1, 'Type a key:', (7, 0))

    def test_box_shadow_and_markup_on_both_screens(self):
        for line in ('direct', 'fossil'):
            with self.subTest(line=line):
                d = self.start(line)
                self.check_screen(d.caller)
                self.check_screen(d.sysop)
                d.close()

    def test_keys_are_shown_and_q_ends(self):
        d = self.start('direct')
        d.caller.send('x')
        for side in (d.caller, d.sysop):
            side.wait_for('Type a key: x', row=14)
            self.assertEqual(side.cell(14, 13), Cell('x', 10, 0, False))
        d.caller.send('q')
        self.assertEqual(d.wait_exit(), 0)

    def test_sysop_keys_do_not_reach_the_caller_loop(self):
        d = self.start('direct')
        d.sysop.send('q')
        d.caller.send('y')
        d.caller.wait_for('Type a key: y', row=14)
        self.assertTrue(d.running())

    def test_hangup_ends_the_program(self):
        # The clock runs fast: without a drop file the write-back's error
        # screen waits four seconds.
        for line in ('direct', 'fossil'):
            with self.subTest(line=line):
                d = self.start(line, faketime='+0 x20')
                d.hangup()
                status = d.wait_exit()
                self.assertGreaterEqual(status, 0, 'ended by a signal, not by the door')
                self.assertTrue(d.sysop.was_shown('   Carrier lost ... Loading', row=10),
                                d.sysop.dump())
                d.close()


if __name__ == '__main__':
    unittest.main()
