"""The sysop's copy of the session shows what the caller sees: after the
session area has scrolled (a long chat, the goodbye at its bottom), with
ANSI on and colour off, and where a field's backspace blanks a cell."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from door_session import Scratch, to_menu, to_message_field  # noqa: E402
from harness import _emulator  # noqa: E402

F8, F10 = '\x1b[19~', '\x1b[21~'
FAST = '@2026-03-05 21:10:00 x20'
# What the door's end sends the sysop's terminal: below the status line.
CONSOLE_CLOSE = b'\x1b[25;1H\r\n'


def tribbs(ansi):
    return ['7', 'Tina Caller', 'SECRET', '10', 'N', ansi, '45', '217-555-0100',
            'SPRINGFIELD, IL', '01/05/70', '1', '1', '19200', '38400', '', 'Y',
            'Tri BBS', 'Pat Sysop']


def cells(side, rows=range(1, 24)):
    """A blank shows no foreground."""
    def seen(cell):
        return cell._replace(fg=None) if cell.char == ' ' else cell
    return [[seen(side.cell(r, c)) for c in range(1, 81)] for r in rows]


def sysop_before_the_end(d):
    """The sysop's screen as the session left it, before the door's end
    moved his terminal's cursor below the status line."""
    raw = d.sysop.raw
    screen, stream, decode = _emulator(None, 'utf-8')
    stream.feed(decode(raw[:raw.rindex(CONSOLE_CLOSE)]))
    return [line for line in screen.display]


class SysopCopy(unittest.TestCase):
    def setUp(self):
        self.s = Scratch()
        self.addCleanup(self.s.remove)

    def start(self, **kw):
        d = self.s.start(**kw)
        self.addCleanup(d.close)
        return d

    def assertSameRows(self, d, what):
        caller, sysop = cells(d.caller), cells(d.sysop)
        for row, (c, s) in enumerate(zip(caller, sysop), 1):
            self.assertEqual(c, s, '%s, row %d\n%s\n%s' % (what, row, d.caller.dump(),
                                                          d.sysop.dump()))

    def test_after_scrolling_both_show_the_same_rows(self):
        self.s.configure()
        self.s.caller()
        d = self.start()
        to_menu(d)
        d.sysop.send(F10)
        d.caller.wait_for('Sysop CHAT active at')
        for i in range(30):
            d.caller.send('line %d\r' % i)
            d.sysop.wait_for('line %d' % i)
        d.sysop.send('\x1b')
        d.caller.wait_for('Press <ENTER> to Continue', row=23)
        d.sysop.wait_for('Press <ENTER> to Continue', row=23)
        self.assertSameRows(d, 'the end of the chat')
        self.assertEqual(d.caller.text(18).strip(), "line 29")
        # The goodbye at the session area's bottom scrolls it once more.
        d.sysop.send(F8)
        self.assertEqual(d.wait_exit(), 0)
        caller = [line for line in d.caller.lines()[:23]]
        self.assertIn('Please wait while Test BBS reloads.', caller[21])
        self.assertEqual(caller, sysop_before_the_end(d)[:23])

    def test_ansi_without_colour_shows_the_callers_colours(self):
        # TRIBBS.SYS tells of ANSI, asks for no colour, and the terminal does
        # not answer the query.
        self.s.configure(drop='TRIBBS.SYS')
        self.s.write('TRIBBS.SYS', tribbs('Y'))
        d = self.start(faketime=FAST, answer_dsr=False)
        d.caller.wait_for('to continue', row=23)
        d.sysop.wait_for('to continue', row=23)
        self.assertEqual(d.caller.cell(18, 40).fg, 7)  # the sysop's welcome, in grey
        self.assertSameRows(d, 'the title')

    def test_backspace_blanks_the_field_in_its_colours(self):
        self.s.configure()
        self.s.caller()
        d = self.start()
        to_menu(d)
        c = to_message_field(d, '1', '03', '05', '2026')
        c.send('ab\b')
        for side in (d.caller, d.sysop):
            side.wait_until(lambda s: s.text(11)[8:11] == 'a -')
            self.assertEqual(side.cell(11, 10), side.cell(11, 9)._replace(char=' '))
            self.assertEqual(side.cell(11, 10).bg, 1)


if __name__ == '__main__':
    unittest.main()
