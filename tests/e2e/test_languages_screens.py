"""Every screen of the door in each of the eight shipped languages: each text
stands where its screen puts it, runs past no frame, field or row end, and
reads the same on the caller's line (code page 437) and the sysop's screen.
The activity log takes the configured language's labels in its line shapes."""

import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from door_session import Scratch  # noqa: E402
from harness import build_dir  # noqa: E402

# Language, its key in the language menu.
LANGUAGES = [('SYSOP', 'a'), ('ENGLISH', 'b'), ('FRENCH', 'c'), ('GERMAN', 'd'),
             ('SPANISH', 'e'), ('ITALIAN', 'f'), ('RUSSIAN', 'g'), ('JETHRO', 'h')]
MARKERS = '@^|{}~`'
SYSOP_NAME = 'Pat Sysop'
MESSAGE = 'Dentist at nine'


def load_texts(name):
    """Texts 1-63 read straight from the compiled pair, as code page 437."""
    base = os.path.join(build_dir(), 'languages', name)
    with open(base + '.idx', 'rb') as f:
        idx = f.read()
    with open(base + '.cpl', 'rb') as f:
        cpl = f.read()
    texts = [None]
    for n in range(63):
        offset = int.from_bytes(idx[6 * n:6 * n + 4], 'little', signed=True)
        length = int.from_bytes(idx[6 * n + 4:6 * n + 6], 'little', signed=True)
        texts.append(cpl[offset + 1:offset + 1 + length].decode('cp437'))
    return texts


def plain(text):
    """What the caller sees of a text shown with colour markup."""
    i = 0
    while i < len(text):
        partner = text.find(text[i], i + 1) if text[i] in MARKERS else -1
        if partner < 0:
            i += 1
            continue
        start = i
        while start > 0 and i - start < 2 and text[start - 1] in '*%':
            start -= 1
        text = text[:start] + text[i + 1:partner] + text[partner + 1:]
        i = start
    return text


def centred_column(text):
    return max((80 - len(text)) // 2, 1)


class Screens:
    """Checks on one running door, in one language."""

    def __init__(self, test, door, texts):
        self.t, self.d, self.c, self.texts = test, door, door.caller, texts

    def text(self, n):
        return plain(self.texts[n])

    def same_on_sysop_screen(self, row):
        self.d.sysop.wait_until(lambda: self.d.sysop.text(row) == self.c.text(row),
                                what='row %d as on the caller\'s screen' % row)

    def at(self, row, col, text, stop, frame=None):
        """`text` from `col`, then blanks up to column `stop` (a frame, a
        field or the row's end), at least one of them; `frame` at `stop`."""
        self.t.assertLessEqual(len(text), stop - col - 1,
                               '%r from column %d runs into column %d' % (text, col, stop))
        want = text.ljust(stop - col)

        def shown():
            line = self.c.text(row)
            return line[col - 1:stop - 1] == want and (
                frame is None or line[stop - 1] == frame)
        self.c.wait_until(shown, what='%r at row %d, column %d' % (text, row, col))
        self.same_on_sysop_screen(row)

    def centred(self, row, text):
        self.t.assertLessEqual(len(text), 80, text)
        col = centred_column(text)
        self.c.wait_until(lambda: self.c.text(row) == (' ' * (col - 1) + text).ljust(80),
                          what='%r centred on row %d' % (text, row))
        self.same_on_sysop_screen(row)

    def titled(self, row, left, right, title):
        """A box title set into the top edge between the two corners."""
        self.t.assertLessEqual(len(title), right - left - 1 - 4, title)
        self.c.wait_until(lambda: '\u2524 %s \u251c' % title in
                          self.c.text(row)[left - 1:right] and
                          self.c.text(row)[right - 1] == '\u2510',
                          what='title %r on row %d' % (title, row))
        self.same_on_sysop_screen(row)

    def continue_prompt(self):
        self.centred(23, self.text(22) + ' (' + self.text(23) + ') ' + self.text(24))

    # --- the screens ---
    def title_screen(self):
        self.centred(14, self.text(19))
        self.centred(18, self.text(20) + ' ' + SYSOP_NAME + ' ' + self.text(21))
        self.continue_prompt()

    def main_menu(self):
        for row, key, n in ((6, '1', 1), (7, '2', 2), (8, '3', 3), (9, '4', 4),
                            (10, '5', 5), (11, '6', 54)):
            self.at(row, 22, key + ') ' + self.text(n), 62, '\u2502')

    def invalid_key(self):
        self.c.send('9')
        self.at(14, 29, self.text(39), 29 + 18 + 1)
        # Erased after a second with 18 blanks: nothing of it stays behind.
        self.c.wait_until(lambda: self.c.text(14).strip() == '', timeout=4,
                          what='row 14 erased')

    def information(self):
        self.c.send('1')
        self.centred(2, self.text(25))
        for row, n in ((4, 28), (5, 29), (6, 30), (7, 31), (9, 32), (10, 33), (12, 34)):
            self.at(row, 1, self.text(n), 81)
        self.continue_prompt()
        self.c.send(' ')

    def recipients(self):
        for row, key, n in ((8, '1', 16), (9, '2', 17), (10, '3', 18)):
            self.at(row, 22, key + ') ' + self.text(n), 52, '\u2502')

    def entry_screen(self):
        self.at(2, 8, self.text(35), 36, '\u2502')
        self.titled(1, 43, 70, self.text(7))
        for row, n in ((3, 8), (4, 9), (5, 10)):
            self.at(row, 45, self.text(n) + ':', 65)
        self.titled(9, 7, 71, self.text(11))

    def fill_fields(self, message):
        c = self.c
        for answer, row, col, width in (('1\r', 3, 65, 2), ('5\r', 4, 65, 2),
                                        ('2027', 5, 65, 4)):
            c.wait_until(lambda: c.text(row)[col - 1:col - 1 + width] == '-' * width)
            c.send(answer)
        c.wait_until(lambda: c.text(11)[8:69] == '-' * 61)
        c.send(message if len(message) == 61 else message + '\r')

    def confirmation(self):
        self.at(16, 34, '1) ' + self.text(12), 50)   # the answer field
        self.at(17, 34, '2) ' + self.text(13), 51, '\u2502')
        self.at(18, 34, '3) ' + self.text(14), 51, '\u2502')

    def language_menu(self):
        labels = [36, 55, 56, 57, 58, 59, 60, 62]
        for row, (key, n) in zip(range(5, 13), zip('abcdefgh', labels)):
            self.at(row, 26, key + ') ' + self.text(n), 54, '\u2502')


def expected_log(texts, name):
    """The session's log, each line a pattern: the shapes of the activity log
    with this language's labels."""
    time = r'\d\d:\d\d:\d\d'
    event = lambda text: r'\d\d-\d\d-\d{4}  ' + time + '  ' + re.escape(text)  # noqa: E731
    detail = lambda text: r'\d\d-\d\d-\d{4}' + ' ' * 10 + re.escape(text)  # noqa: E731
    return [
        re.escape('=' * 70),
        r'\d\d-\d\d-\d{4}  ' + time + '  ' + re.escape(texts[47] + ' Pat Caller'),
        event(texts[49]),
        event(texts[52] + ' 01-05-2027'), detail('+ ' + MESSAGE),
        event(texts[53]),
        event(texts[51] + ' 01-05-2027'), detail('- ' + MESSAGE),
        event(texts[53]),
        event(texts[54] + ': ' + name),
        event(texts[48] + ' Test BBS'),
    ]


class EveryScreenInEveryLanguage(unittest.TestCase):
    def test_every_text_fits_its_place(self):
        for name, key in LANGUAGES:
            with self.subTest(language=name):
                self.walk(name, key)

    def walk(self, name, key):
        s = Scratch()
        self.addCleanup(s.remove)
        s.configure(language=name)
        s.caller('Pat Caller', 100)
        d = s.start()
        self.addCleanup(d.close)
        texts = load_texts(name)
        screens = Screens(self, d, texts)
        c = d.caller

        screens.title_screen()
        c.send('x')
        screens.main_menu()
        screens.invalid_key()
        screens.information()
        screens.main_menu()

        # A reminder for a named user, entered and cancelled.
        c.send('2')
        screens.recipients()
        c.send('3')
        c.wait_for('Enter A Name', row=10)
        c.wait_for('> ', row=12)
        c.send('Somebody Else\r')
        screens.entry_screen()
        screens.fill_fields('x' * 61)
        screens.confirmation()
        c.send('3')
        screens.main_menu()

        # One for the caller himself, saved, reviewed and deleted.
        c.send('2')
        screens.recipients()
        c.send('1')
        screens.fill_fields(MESSAGE)
        screens.confirmation()
        c.send('1')
        screens.main_menu()
        c.send('3')
        screens.at(1, 1, '01-05-2027  ' + MESSAGE, 81)
        screens.at(2, 1, screens.text(6), 80)
        c.send('1')
        screens.continue_prompt()
        c.send(' ')
        screens.main_menu()

        # Nothing left to review.
        c.send('3')
        screens.centred(11, screens.text(15))
        screens.continue_prompt()
        c.send(' ')
        screens.main_menu()

        # The language menu; choosing the same language reloads it.
        c.send('6')
        screens.language_menu()
        c.send(key)
        screens.main_menu()

        c.send('5')
        c.wait_for('Brought to you by', row=2)
        self.assertEqual(d.wait_exit(), 0)
        log = s.read('NORVX.LOG').split('\r\n')
        self.assertEqual(log[-1], '')
        patterns = expected_log(texts, name)
        self.assertEqual(len(log) - 1, len(patterns), log)
        for line, pattern in zip(log, patterns):
            self.assertRegex(line, '^' + pattern + '$')


if __name__ == '__main__':
    unittest.main()
