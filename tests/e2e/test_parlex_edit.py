"""PARLEX's editing screen on a directly named file: the layout, the keys,
the save and compile questions, and the bytes of the files it writes."""

import os
import re
import signal
import sys
import termios
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from parlex_session import (  # noqa: E402
    BACKSPACE, BLACK, BLUE, COMPILE_QUESTION, CTRL_END, CTRL_HOME, CYAN, Cell, DEL, DOWN,
    END, ENTER, F1, GREEN, HOME, INS, LEFT, LIGHT_BLUE, LIGHT_GREEN, LIGHT_GREY, PGDN, PGUP,
    RED, RIGHT, SAVE_QUESTION, STATUS, UP, WHITE, YELLOW, Door, ParlexTest, compiled, entry,
    parlex)

# Runs a program with every file it writes limited in size, SIGXFSZ
# ignored as a host may: a write past the limit fails.
SIZE_LIMITED = '''
import os, resource, signal, sys
signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
limit = int(sys.argv[1])
resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
os.execv(sys.argv[2], sys.argv[2:])
'''

# Ten entries (one sign cycle and two more) with comments at the head,
# between entries and at the end, and prefixes that are wrong.
SOURCE = [
    '; NOTES.lng: a test language',
    '; two comment lines at the head',
    entry(1, 'Yes', 10),
    entry(5, 'Name:  ', 10),
    '; between',
    entry(5, 'No', 5),
    entry(4, 'Enter a date ', 30),
    entry(7, '', 3),
    entry(6, '   ', 4),
    '',
    entry(77, 'He said "hi" and left', 40),
    entry(8, 'Eight', 12),
    entry(9, 'Nine', 12),
    entry(9999, 'Ten', 12),
    '; the end',
    '; really',
]
TEXTS = ['Yes', 'Name:', 'No', 'Enter a date', '', '', 'He said "hi" and left',
         'Eight', 'Nine', 'Ten']
SIGN_CYCLE = '*│*/*─*\\'


def renumbered(lines):
    """The source as the editor writes it back: prefixes 1, 2, 3, ..."""
    out, n = [], 0
    for line in lines:
        if line.startswith(';') or not line:
            out.append(line)
            continue
        n += 1
        out.append(str(n).ljust(4, '-') + line[line.index(':'):])
    return out


def crlf(lines):
    return ''.join(line + '\r\n' for line in lines).encode('cp437')


class EditAndSave(ParlexTest):
    def test_confirmed_change_is_saved_renumbered_and_compiled(self):
        self.write('NOTES.lng', SOURCE)
        with self.start('NOTES.lng') as d:
            s = d.sysop
            self.wait_editing(d)
            self.assertTrue(self.exists('lng.ind'))
            self.assertEqual(s.text(24), STATUS.replace('Trailing:  ', 'Trailing: 0'))
            self.assertEqual(s.cell(24, 1), Cell('I', WHITE, BLUE, False))
            self.assertEqual(s.text(21)[5:], '          1         2         3         4'
                             '         5         6         7    ')
            self.assertEqual(s.text(22)[5:76], '0....5....0....5....0....5....0....5....0'
                             '....5....0....5....0....5....0')
            self.assertEqual(s.cell(22, 6), Cell('0', YELLOW, BLACK, False))
            # Page rows: L and the number, the text on a light grey band.
            self.assertEqual(s.text(7)[:14], 'L2    Name:   ')
            self.assertEqual(s.cell(7, 1), Cell('L', LIGHT_BLUE, BLACK, False))
            self.assertEqual(s.cell(7, 2), Cell('2', WHITE, BLACK, False))
            self.assertEqual(s.cell(7, 7), Cell('N', LIGHT_GREEN, LIGHT_GREY, False))
            self.assertEqual(s.cell(7, 80), Cell(' ', LIGHT_GREEN, LIGHT_GREY, False))
            self.assertEqual(s.text(15)[:10], 'L10   Ten ')
            self.assertEqual(s.text(16), ' ' * 80)
            # The current line: its field white on green, the band white on cyan.
            self.assertEqual(s.cell(6, 7), Cell('Y', WHITE, GREEN, False))
            self.assertEqual(s.cell(6, 16), Cell(' ', WHITE, GREEN, False))
            self.assertEqual(s.cell(6, 17), Cell(' ', WHITE, CYAN, False))
            self.assertEqual(s.cell(23, 7), Cell('Y', WHITE, RED, False))
            self.assertEqual(s.cursor(), (6, 7))

            s.send('Oui')
            s.wait_for('Modified: True ', row=24)
            self.assertEqual(s.text(6)[6:16], 'Oui       ')
            self.assertEqual(s.text(23)[6:16], 'Oui       ')
            self.assertEqual(s.cursor(), (6, 10))
            s.send(ENTER)
            self.wait_cursor(d, 7, 7)
            self.assertEqual(s.cell(6, 7), Cell('O', LIGHT_GREEN, LIGHT_GREY, False))
            self.assertEqual(s.text(24)[40:44], '2   ')
            self.assertIn('Modified: True ', s.text(24))

            self.escape(d)
            row, col = s.wait_for(SAVE_QUESTION.rstrip(), row=15)
            self.assertEqual(col, 26)
            self.assertEqual(s.cell(15, 26), Cell('S', WHITE, BLUE, False))
            self.assertEqual(s.text(2).strip(), '║                           Parlex v1.01'
                             '                           ║')
            s.send('x' + RIGHT)        # ignored
            s.send('y')
            s.wait_for(COMPILE_QUESTION.rstrip(), row=15)
            self.assertEqual(s.text(15).index('Compil'), 27)
            self.assertNotIn('Save', s.text(15))
            s.send(ENTER)
            self.assertEqual(d.wait_exit(), 0)

            shown = s.raw.decode('utf-8')
            signs = ''.join(re.findall(r'\x1b\[12;40H(?:\x1b\[[0-9;]*m)*([^ ])', shown))
            cycle = (SIGN_CYCLE * 2)[:10]
            self.assertEqual(signs, cycle * 2)   # the save, then the compile
            self.assertRegex(shown, r'\x1b\[11;36H\x1b\[0;91;40;5mWorking\.\.\.')

        expected = renumbered(SOURCE)
        expected[2] = entry(1, 'Oui', 10)
        self.assertEqual(self.read('NOTES.lng'), crlf(expected))
        cpl, idx = compiled(['Oui'] + TEXTS[1:])
        self.assertEqual(self.read('NOTES.cpl'), cpl)
        self.assertEqual(self.read('NOTES.idx'), idx)
        self.assertFalse(self.exists('lng.ind'))
        self.assertFalse(self.exists('NOTES.lng.new'))

    def test_source_elsewhere_is_replaced_in_its_own_directory(self):
        os.mkdir(self.path('langs'))
        self.write('langs/T.lng', [entry(1, 'Yes', 10), '; end'])
        with self.start('langs/T.lng') as d:
            self.wait_editing(d)
            d.sysop.send('Y' + ENTER)
            self.wait_cursor(d, 6, 7)   # the last line stays current
            self.escape(d)
            d.sysop.wait_for(SAVE_QUESTION.rstrip())
            d.sysop.send('Y')
            d.sysop.wait_for(COMPILE_QUESTION.rstrip())
            d.sysop.send('y')
            self.assertEqual(d.wait_exit(), 0)
        self.assertEqual(sorted(os.listdir(self.dir)), ['langs'])
        self.assertEqual(sorted(os.listdir(self.path('langs'))), ['T.cpl', 'T.idx', 'T.lng'])
        self.assertEqual(self.read('langs/T.lng'), crlf([entry(1, 'Yes', 10), '; end']))

    def test_failed_replace_keeps_the_source_whole(self):
        os.mkdir(self.path('langs'))
        # A comment longer than the size limit: the work file (one record)
        # fits, the temporary cannot be written whole.
        self.write('langs/T.lng', [entry(1, 'Yes', 10), ';' + 'x' * 1000])
        before = self.read('langs/T.lng')
        with Door([sys.executable, '-c', SIZE_LIMITED, '600', parlex(), 'langs/T.lng'],
                  cwd=self.dir, line='none') as d:
            self.wait_editing(d)
            d.sysop.send('N' + ENTER)
            self.wait_cursor(d, 6, 7)
            self.escape(d)
            d.sysop.wait_for(SAVE_QUESTION.rstrip())
            d.sysop.send(ENTER)
            d.sysop.wait_for('Unable to save "langs/T.lng" (File too large)')
            self.assertIn('program halted !', d.sysop.text(17))
            self.assertEqual(d.wait_exit(), 2)
        self.assertEqual(self.read('langs/T.lng'), before)
        self.assertEqual(os.listdir(self.path('langs')), ['T.lng'])  # no temporary left
        self.assertFalse(self.exists('lng.ind'))
        self.assertFalse(self.exists('langs/T.cpl'))

    def test_failed_compile_is_reported(self):
        self.write('T.lng', [entry(1, 'Yes', 10)])
        os.mkdir(self.path('T.idx'))
        with self.start('T.lng') as d:
            self.wait_editing(d)
            self.escape(d)
            d.sysop.wait_for(COMPILE_QUESTION.rstrip())
            d.sysop.send('y')
            d.sysop.wait_for('Unable to compile "T.lng" (Is a directory)... program halted !',
                             row=17)
            self.assertEqual(d.wait_exit(), 2)
        self.assertFalse(self.exists('lng.ind'))

    def test_source_without_entries(self):
        self.write('T.lng', ['; nothing but comments', ';'])
        with self.start('T.lng') as d:
            s = d.sysop
            self.wait_editing(d)
            s.send('abc' + ENTER + DOWN + PGDN + CTRL_END + END + DEL + BACKSPACE)
            self.assertEqual(s.text(6), ' ' * 80)
            self.assertEqual(s.text(24)[40:44], '    ')
            self.escape(d)
            s.wait_for(COMPILE_QUESTION.rstrip())
            s.send('y')
            self.assertEqual(d.wait_exit(), 0)
        self.assertEqual(self.read('T.cpl'), b'')
        self.assertEqual(self.read('T.idx'), b'')
        self.assertEqual(self.read('T.lng'), crlf(['; nothing but comments', ';']))


class DroppedChanges(ParlexTest):
    def test_cursor_down_drops_the_change_and_the_flag(self):
        self.write('T.lng', SOURCE)
        with self.start('T.lng') as d:
            s = d.sysop
            self.wait_editing(d)
            s.send('Oui')
            s.wait_for('Modified: True ', row=24)
            s.send(DOWN)
            s.wait_for('Modified: False', row=24)
            self.assertEqual(s.text(6)[:10], 'L1    Yes ')
            self.assertEqual(s.cursor(), (7, 7))
            self.escape(d)
            s.wait_for(COMPILE_QUESTION.rstrip(), row=15)
            self.assertFalse(s.was_shown('Save modifications'))
            s.send('n')
            self.assertEqual(d.wait_exit(), 0)
        self.assertEqual(self.read('T.lng'), crlf(SOURCE))
        self.assertFalse(self.exists('T.cpl'))
        self.assertFalse(self.exists('lng.ind'))

    def test_esc_drops_the_unconfirmed_line_from_the_save_and_the_compile(self):
        self.write('T.lng', SOURCE)
        with self.start('T.lng') as d:
            s = d.sysop
            self.wait_editing(d)
            s.send('Oui' + ENTER)          # confirmed
            self.wait_cursor(d, 7, 7)
            s.send('Nom')                  # not confirmed
            s.wait_for('Nom', row=7)
            self.escape(d)
            s.wait_for(SAVE_QUESTION.rstrip())
            s.send('y')
            s.wait_for(COMPILE_QUESTION.rstrip())
            s.send('y')
            self.assertEqual(d.wait_exit(), 0)
        cpl, _ = compiled(['Oui'] + TEXTS[1:])
        self.assertEqual(self.read('T.cpl'), cpl)
        self.assertIn(b'2---: "Name:  ",10\r\n', self.read('T.lng'))


class RefusedLines(ParlexTest):
    def test_line_must_keep_its_trailing_spaces(self):
        self.write('T.lng', SOURCE)
        with self.start('T.lng') as d:
            s = d.sysop
            self.wait_editing(d)
            s.send(DOWN + END + 'x')
            s.wait_for('Name:    x', row=7)
            before = s.lines()
            s.send(ENTER)
            s.wait_for('You need, at least, leave x trailing spaces in this line !', row=11)
            self.assertEqual(s.text(9)[8:70], '┌' + '─' * 60 + '┐')
            self.assertEqual(s.text(10)[8:70], '│ Hey men !' + ' ' * 50 + '│')
            self.assertEqual(s.text(12)[8:70],
                             '│ See the status line and try again please...' + ' ' * 16 + '│')
            self.assertEqual(s.text(13)[8:70], '└' + '─' * 60 + '┘')
            self.assertEqual(s.cell(11, 11), Cell('Y', WHITE, BLUE, False))
            s.send('q')                    # any key, taken by the box
            s.wait_until(lambda: s.lines() == before, what='the screen put back')
            self.assertEqual(s.cursor(), (7, 16))
            s.send(DEL + ENTER)            # the blank back in place: confirmed
            self.wait_cursor(d, 8, 7)
            self.assertEqual(s.text(7)[:16], 'L2    Name:     ')

    def test_text_cannot_hold_a_quote_before_a_comma(self):
        self.write('T.lng', SOURCE)
        with self.start('T.lng') as d:
            s = d.sysop
            self.wait_editing(d)
            s.send('a",b')
            s.wait_for('a",b', row=6)
            s.send(ENTER)
            s.wait_for('A text cannot hold a double quote followed by a comma', row=11)
            s.send(' ')
            s.wait_until(lambda: 'Hey men' not in s.text(10), what='the box gone')
            self.assertEqual(s.cursor(), (6, 11))
            self.escape(d)
            s.wait_for(COMPILE_QUESTION.rstrip())
            s.send('n')
            self.assertEqual(d.wait_exit(), 0)
        self.assertEqual(self.read('T.lng'), crlf(SOURCE))


class Moving(ParlexTest):
    def test_field_longer_than_74_scrolls_sideways(self):
        text = ''.join('%-10s' % ('w%02d' % i) for i in range(9))   # 90 characters
        self.write('T.lng', [entry(1, text, 100)])
        with self.start('T.lng') as d:
            s = d.sysop
            self.wait_editing(d)
            self.assertEqual(s.text(6)[6:], text[:74])
            s.send(END)
            self.wait_cursor(d, 6, 80)
            self.assertEqual(s.text(6)[6:], text[26:] + ' ' * 10)
            self.assertEqual(s.text(23)[6:], text[:74])   # row 23 does not scroll
            s.send('Z')                        # overwrite the last position
            s.wait_for(text[26:] + ' ' * 9 + 'Z', row=6)
            s.send(HOME)
            self.wait_cursor(d, 6, 7)
            self.assertEqual(s.text(6)[6:], text[:74])
            s.send(RIGHT * 74)                 # one past the view: it moves by one
            s.wait_until(lambda: s.text(6)[6:] == text[1:75], what='the view from 2')
            self.assertEqual(s.cursor(), (6, 80))
            s.send(LEFT * 74)
            s.wait_until(lambda: s.text(6)[6:] == text[:74], what='the view from 1')
            self.assertEqual(s.cursor(), (6, 7))
            s.send(END + BACKSPACE * 75)       # back through the view's first position
            s.wait_until(lambda: s.cursor() == (6, 7) and s.text(6)[6:] == 'Z' + ' ' * 73,
                         what='the view moved left by Backspace')
            self.assertEqual(s.text(23)[6:], (text[:24] + 'Z').ljust(74))

    def test_paging_and_scrolling(self):
        self.write('T.lng', ['; head'] + [entry(n, 'text %d' % n, 20) for n in range(1, 31)])
        with self.start('T.lng') as d:
            s = d.sysop

            def page(first, row):
                s.wait_until(lambda: s.text(6).startswith('L%d ' % first) and
                             s.cursor() == (row, 7),
                             what='entries from %d, the cursor on row %d' % (first, row))
                self.assertTrue(s.text(18).startswith('L%d ' % (first + 12)))

            self.wait_editing(d)
            s.send(UP)
            page(1, 6)                         # nothing before the first entry
            s.send(DOWN * 13)                  # past the page's last line: scrolls by one
            page(2, 18)
            s.send(PGDN)
            page(15, 6)
            s.send(PGDN)
            page(18, 6)                        # the last 13
            s.send(PGDN)
            page(18, 6)
            s.send(PGUP)
            page(5, 6)                         # the 13 before entries 18-30
            s.send(PGUP)
            page(1, 6)                         # from a page ending at 17: the first
            s.send(CTRL_END)
            page(18, 18)
            s.send(DOWN)
            page(18, 18)                       # at the end of the file
            s.send(UP * 13)
            page(17, 6)
            s.send(CTRL_HOME)
            page(1, 6)
            s.send(PGUP)
            page(1, 6)

    def test_insert_mode_and_characters_typed_in_utf8(self):
        self.write('T.lng', SOURCE)
        with self.start('T.lng') as d:
            s = d.sysop
            self.wait_editing(d)
            s.send(INS)
            s.wait_for('Insert: On ', row=24)
            s.send('X')
            s.wait_for('XYes', row=6)
            s.send(INS)
            s.wait_for('Insert: Off', row=24)
            s.send('é'.encode('utf-8') + b'\r')   # code page 437's 0x82
            self.wait_cursor(d, 7, 7)
            self.assertEqual(s.text(6)[6:11], 'Xées ')   # overwrites the Y
            self.escape(d)
            s.wait_for(SAVE_QUESTION.rstrip())
            s.send('y')
            s.wait_for(COMPILE_QUESTION.rstrip())
            s.send('n')
            self.assertEqual(d.wait_exit(), 0)
        self.assertIn(b'1---: "X\x82es",10\r\n', self.read('T.lng'))

    def test_insert_leaves_the_cursor_in_the_field(self):
        self.write('T.lng', SOURCE)
        with self.start('T.lng') as d:
            s = d.sysop
            self.wait_editing(d)
            s.send(RIGHT * 2)
            self.wait_cursor(d, 6, 9)
            for mode in ('Insert: On ', 'Insert: Off'):
                s.send(INS)
                s.wait_for(mode, row=24)
                self.wait_cursor(d, 6, 9)

    def test_entry_numbers_are_shown_whole(self):
        self.write('T.lng', [entry(n, 'x', 5) for n in range(1, 100002)])
        with self.start('T.lng') as d:
            s = d.sysop
            s.wait_for('<F1>: Help Screen', row=24, timeout=30)
            s.send(CTRL_END)
            self.wait_cursor(d, 18, 7)
            self.assertEqual(s.text(16)[:8], 'L99999x ')
            self.assertEqual(s.text(17)[:8], '100000x ')
            self.assertEqual(s.text(18)[:8], '100001x ')
            self.assertEqual(s.cell(17, 1), Cell('1', WHITE, BLACK, False))
            self.assertEqual(s.cell(18, 7), Cell('x', WHITE, GREEN, False))

    def test_help_screen_and_back(self):
        self.write('T.lng', SOURCE)
        with self.start('T.lng') as d:
            s = d.sysop
            self.wait_editing(d)
            s.send(RIGHT * 2)
            self.wait_cursor(d, 6, 9)
            before = s.lines()
            s.send(F1)
            s.wait_for('Help Screen', row=5)
            self.assertEqual(s.text(5).index('Help Screen'), 33)
            self.assertEqual(s.cell(5, 34), Cell('H', LIGHT_GREEN, BLUE, False))
            self.assertEqual(s.cell(6, 2), Cell('K', 12, BLUE, False))
            self.assertEqual(s.text(9), ' Enter: save modifications of currently editing line'
                             ' and go next line'.ljust(80))
            self.assertEqual(s.cell(9, 2), Cell('E', YELLOW, BLUE, False))
            self.assertEqual(s.cell(9, 8), Cell(' ', WHITE, BLUE, False))
            self.assertEqual(s.text(14), ' ' * 80)
            self.assertEqual(s.text(24), ' BackSpace: delete char on the left of the cursor'
                             .ljust(80))
            self.assertEqual(s.cell(24, 80), Cell(' ', WHITE, BLUE, False))
            s.send(ENTER + 'x' + DOWN)         # only Esc leaves
            self.escape(d)
            s.wait_until(lambda: s.lines() == before, what='the editing screen back')
            self.assertEqual(s.cursor(), (6, 9))


class Terminal(ParlexTest):
    def assert_cooked(self, d):
        lflag = termios.tcgetattr(d.sysop.slave)[3]
        self.assertTrue(lflag & termios.ECHO and lflag & termios.ICANON)

    def test_modes_come_back_at_the_end_and_on_a_signal(self):
        self.write('T.lng', SOURCE)
        with self.start('T.lng') as d:
            self.wait_editing(d)
            lflag = termios.tcgetattr(d.sysop.slave)[3]
            self.assertFalse(lflag & termios.ECHO)
            os.killpg(d.pid, signal.SIGTERM)
            self.assertEqual(d.wait_exit(), -signal.SIGTERM)
            self.assert_cooked(d)
        self.assertEqual(self.read('T.lng'), crlf(SOURCE))
        with self.start('/?') as d:
            self.assertEqual(d.wait_exit(), 1)
            self.assert_cooked(d)


if __name__ == '__main__':
    unittest.main()
