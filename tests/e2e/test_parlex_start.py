"""PARLEX's start: the command line, the usage screen, the search and the
selection box, and the screens that end the program before editing."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from parlex_session import (  # noqa: E402
    BLACK, BLUE, COMPILE_QUESTION, DOWN, END, ENTER, GREEN, HOME, LEFT, LIGHT_GREY, RED,
    RIGHT, UP, WHITE, YELLOW, Cell, ParlexTest, entry)

USAGE_FIRST = 'Parlex v1.01 - Norvex language editor, (c) Quanzel Software - Freeware'
USAGE_REST = [
    '',
    'usage: parlex [[[path][lng_file][.lng]]|[/?]]',
    '',
    'if launching without any parameter, the program try to find',
    'all .lng files in the current directory and display them, if',
    'any found, in a selection box. Then you can select one.',
    '',
    'You can also specified a path without file name, so the search',
    'of .lng files is made in this directory.',
    '',
    'You can specified too a specific file name with or without any',
    'path and/or extension (default is .lng) which is, in this case,',
    'open directly for editing. If extension is empty _ADD_ the final',
    'point in the file name.',
    '',
    'You can also used /? which display this help',
]


def name_at(n):
    """Row and column of the n-th name in the box."""
    return 8 + (n - 1) // 5, 11 + 13 * ((n - 1) % 5)


class CommandLine(ParlexTest):
    def test_usage_screen(self):
        for args in (['/?'], ['a.lng', 'b.lng']):
            with self.start(*args) as d:
                self.assertEqual(d.wait_exit(), 1, args)
                d.sysop.wait_for('You can also used /? which display this help', row=17)
                self.assertEqual(d.sysop.text(1).rstrip(), USAGE_FIRST)
                self.assertEqual([line.rstrip() for line in d.sysop.lines()[1:17]], USAGE_REST)
                self.assertEqual(d.sysop.cell(3, 1), Cell('u', LIGHT_GREY, BLACK, False))
                self.assertEqual(d.sysop.cursor(), (18, 1))   # the shell goes on below
        self.assertEqual(os.listdir(self.dir), [])

    def test_no_match_ends_with_code_2(self):
        cases = [([], 'unable to find file(s) in *.lng... program halted !'),
                 (['NOSUCH'], 'unable to find file(s) in NOSUCH\\*.lng... program halted !'),
                 (['x/'], 'unable to find file(s) in x/*.lng... program halted !')]
        self.write('README.txt', ['not a language'])
        for args, message in cases:
            with self.start(*args) as d:
                self.assertEqual(d.wait_exit(), 2, args)
                d.sysop.wait_for(message, row=1)
        self.assertEqual(os.listdir(self.dir), ['README.txt'])

    def test_file_that_cannot_be_opened(self):
        with self.start('MISSING.lng') as d:
            self.assertEqual(d.wait_exit(), 2)
            d.sysop.wait_for('Unable to open file "MISSING.lng"... program halted !', row=5)
            self.assertTrue(d.sysop.text(2).strip().startswith('║'))
        self.assertFalse(self.exists('lng.ind'))

    def test_work_file_that_cannot_be_written(self):
        self.write('T.lng', [entry(1, 'Yes', 10)])
        os.mkdir(self.path('lng.ind'))
        with self.start('T.lng') as d:
            self.assertEqual(d.wait_exit(), 2)
            d.sysop.wait_for('Unable to write the work file lng.ind (Is a directory)... '
                             'program halted !', row=5)

    def test_name_without_extension_opens_its_lng_file(self):
        self.write('FRENCH.lng', [entry(1, 'Oui', 10)])
        with self.start('FRENCH') as d:
            self.wait_editing_row(d, 'L1    Oui')


class TooLong(ParlexTest):
    def test_error_screen_names_the_entry_and_waits_for_enter(self):
        source = ['; four comment lines', ';', ';', ';',
                  entry(1, 'One', 5), entry(2, 'Two', 5), '; a comment among them',
                  entry(3, 'Three', 5), entry(4, 'Four', 5), entry(5, 'Fifteen', 6),
                  entry(6, 'Six', 5)]
        self.write('T.lng', source)
        self.write('lng.ind', ['left over'])
        before = self.read('T.lng')
        with self.start('T.lng') as d:
            s = d.sysop
            s.wait_for('Problem with text in line #5...', row=11)
            self.assertEqual(s.text(11).index('Problem'), 21)
            self.assertEqual(s.text(9)[20:61], '                Error !!!                ')
            self.assertEqual(s.cell(9, 21), Cell(' ', WHITE, RED, False))
            self.assertEqual(s.text(13)[21:60], 'His size is longer than authorized one.')
            self.assertEqual(s.text(15)[21:56], 'Correct this before running PARLEX!')
            self.assertEqual(s.cell(16, 61), Cell(' ', WHITE, BLUE, False))
            self.assertEqual(s.text(17)[20:61], '                          <Enter> to end ')
            self.assertEqual(s.cell(17, 47), Cell('<', WHITE, GREEN, False))
            self.assertEqual(s.cursor(), (17, 61))
            self.assertFalse(self.exists('lng.ind'))
            s.send('x' + DOWN + '\x1b')         # only Enter ends it
            s.send(ENTER)
            self.assertEqual(d.wait_exit(), 255)
        self.assertEqual(self.read('T.lng'), before)
        self.assertEqual(sorted(os.listdir(self.dir)), ['T.lng'])

    def test_text_as_long_as_its_maximum_is_accepted(self):
        self.write('T.lng', [entry(1, 'Fifteen', 7)])
        with self.start('T.lng') as d:
            self.wait_editing_row(d, 'L1    Fifteen')


class SelectionBox(ParlexTest):
    def write_languages(self, count, directory=''):
        names = ['L%03d.lng' % n for n in range(1, count + 1)]
        for name in names:
            self.write(os.path.join(directory, name), [entry(1, name, 20)])
        return names

    def shown_names(self, d, count):
        return [d.sysop.text(row)[col - 1:col + 11].rstrip(' ─')
                for row, col in map(name_at, range(1, count + 1))]

    def assert_selected(self, d, n, count):
        s = d.sysop
        row, col = name_at(n)
        s.wait_until(lambda: s.cursor() == (row, col) and s.cell(row, col).fg == YELLOW,
                     what='name %d selected' % n)
        for other in range(1, count + 1):
            if other != n:
                self.assertEqual(s.cell(*name_at(other)).fg, LIGHT_GREY, other)

    def test_seven_names_and_the_wrap_around(self):
        names = self.write_languages(7)
        self.write('notes.txt', ['not a language'])
        with self.start() as d:
            s = d.sysop
            s.wait_for('Choose .lng file to edit (and compil)', row=6)
            self.assertEqual(s.text(6), '                         Choose .lng file to edit'
                             ' (and compil)              '.ljust(80))
            self.assertEqual(s.text(7)[8:76], '┌' + '─' * 66 + '┐')
            self.assertEqual(s.text(15)[8:76], '│' + ' ' * 66 + '│')
            self.assertEqual(s.text(23)[8:76], '└' + '─' * 66 + '┘')
            shown = self.shown_names(d, 7)
            self.assertEqual(sorted(shown), names)
            self.assert_selected(d, 1, 7)
            s.send(RIGHT)
            self.assert_selected(d, 2, 7)
            s.send(UP)                         # from the first row: the lowest in column 2
            self.assert_selected(d, 7, 7)
            s.send(DOWN)                       # past the end: the first row
            self.assert_selected(d, 2, 7)
            s.send(LEFT + LEFT)
            self.assert_selected(d, 7, 7)
            s.send(RIGHT)
            self.assert_selected(d, 1, 7)
            s.send(END)
            self.assert_selected(d, 7, 7)
            s.send(HOME + 'x' + UP + UP)       # ordinary keys are ignored
            self.assert_selected(d, 1, 7)

            s.send(RIGHT * 3 + ENTER)          # the fourth name, into the editor
            self.wait_editing_row(d, 'L1    ' + shown[3])
            self.escape(d)
            s.wait_for(COMPILE_QUESTION.rstrip())
            s.send('n')
            s.wait_for('Choose .lng file to edit (and compil)', row=6)   # the box again
            self.assert_selected(d, 1, 7)
            self.escape(d)
            self.assertEqual(d.wait_exit(), 0)
            s.wait_until(lambda: all(not line.strip() for line in s.lines()),
                         what='a cleared screen')
        self.assertEqual(sorted(os.listdir(self.dir)), sorted(names + ['notes.txt']))

    def test_directory_and_mask_put_the_path_before_the_chosen_name(self):
        os.mkdir(self.path('langs'))
        self.write_languages(2, 'langs')
        for args in (['langs/'], ['langs\\L*.LNG'], ['langs']):
            with self.start(*args) as d:
                d.sysop.wait_for('Choose .lng file', row=6)
                first = self.shown_names(d, 1)[0]
                d.sysop.send(ENTER)
                self.wait_editing_row(d, 'L1    ' + first)
                self.escape(d)
                d.sysop.wait_for(COMPILE_QUESTION.rstrip())
                d.sysop.send('y')
                d.sysop.wait_for('Choose .lng file', row=6)
                self.assertTrue(self.exists('langs/' + first[:-4] + '.cpl'), args)
                os.remove(self.path('langs/' + first[:-4] + '.cpl'))

    def test_more_than_80_names(self):
        names = self.write_languages(83)
        with self.start() as d:
            s = d.sysop
            s.wait_for('First 80 of 83 files shown', row=24)
            shown = self.shown_names(d, 80)
            self.assertTrue(set(shown) <= set(names))
            self.assertEqual(len(set(shown)), 80)
            self.assertEqual(s.text(23)[8], '└')     # names 76-80 on the border row
            self.assertEqual(s.text(23)[75], '┘')
            s.send(END)
            self.assert_selected(d, 80, 80)
            s.send(DOWN)
            self.assert_selected(d, 5, 80)
            s.send(UP)
            self.assert_selected(d, 80, 80)
            self.escape(d)
            self.assertEqual(d.wait_exit(), 0)

if __name__ == '__main__':
    unittest.main()
