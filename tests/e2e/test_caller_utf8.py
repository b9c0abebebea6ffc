"""A caller whose terminal speaks UTF-8 (NORVX_CALLER_UTF8=1) sees the very
screens, colours and boxes that a code page 437 terminal shows, and what he
types in UTF-8 arrives as code page 437."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from door_session import Scratch, fill_reminder, norvx, to_menu  # noqa: E402
from harness import COLS, ROWS, Door  # noqa: E402

FAST = '@2026-03-05 21:10:00 x20'


def snapshot(side):
    return [(side.text(r), [side.cell(r, c) for c in range(1, COLS + 1)])
            for r in range(1, ROWS + 1)]


class Utf8Caller(unittest.TestCase):
    def setUp(self):
        self.s = Scratch()
        self.s.configure()
        self.s.caller(name='Jörg Ärger')

    def tearDown(self):
        self.s.remove()

    def session(self, utf8, line):
        """The screens of one walk through the door, and REMIND.DAT after it."""
        env = {'NORVX_CALLER_UTF8': '1'} if utf8 else {}
        argv = [norvx(), 'NORVX.CFG'] + (['/FD'] if line == 'fossil' else [])
        if os.path.exists(self.s.path('REMIND.DAT')):
            os.remove(self.s.path('REMIND.DAT'))
        screens = []
        with Door(argv, cwd=self.s.dir, line=line, faketime=FAST, env=env,
                  caller_encoding='utf-8' if utf8 else 'cp437') as d:
            c = d.caller
            c.wait_for('to continue', row=23)
            screens.append(snapshot(c))
            to_menu(d)
            screens.append(snapshot(c))
            # The message is encoded as the terminal speaks.
            fill_reminder(d, '1', '03', '05', '2026', 'Grüße, ½ ░▒▓ für Jörg')
            screens.append(snapshot(c))
            c.send('1')
            c.wait_for(') Change language', row=11)
            c.send('5')
            c.wait_until(lambda: 'Deutsch' in '\n'.join(c.lines()))
            screens.append(snapshot(c))
            if utf8:
                c.raw.decode('utf-8')  # all of it, strictly
        with open(self.s.path('REMIND.DAT'), 'rb') as f:
            return screens, f.read()

    def test_same_screens_as_code_page_437(self):
        for line in ('direct', 'fossil'):
            with self.subTest(line=line):
                cp437_screens, cp437_remind = self.session(False, line)
                utf8_screens, utf8_remind = self.session(True, line)
                self.assertEqual(len(utf8_screens), len(cp437_screens))
                for n, (a, b) in enumerate(zip(cp437_screens, utf8_screens)):
                    for row, ((text_a, cells_a), (text_b, cells_b)) in enumerate(zip(a, b), 1):
                        self.assertEqual(text_b, text_a, 'screen %d row %d' % (n, row))
                        self.assertEqual(cells_b, cells_a, 'screen %d row %d' % (n, row))
                self.assertEqual(utf8_remind, cp437_remind)
                self.assertIn('Grüße, ½ ░▒▓ für Jörg'.encode('cp437'), utf8_remind)
                self.assertIn('/TO:Jörg Ärger'.encode('cp437'), utf8_remind)


if __name__ == '__main__':
    unittest.main()
