"""PARLEX, the language editor, run on the sysop's pseudo-terminal in a
scratch directory. Shared by the test_parlex*.py scripts."""

import os
import shutil
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from harness import Cell, Door, build_dir  # noqa: E402,F401

CRLF = '\r\n'
# PC colours.
BLACK, BLUE, GREEN, CYAN, RED, LIGHT_GREY = 0, 1, 2, 3, 4, 7
LIGHT_BLUE, LIGHT_GREEN, LIGHT_RED, YELLOW, WHITE = 9, 10, 12, 14, 15

# Keys as an xterm sends them.
UP, DOWN, RIGHT, LEFT = '\x1b[A', '\x1b[B', '\x1b[C', '\x1b[D'
HOME, END, PGUP, PGDN = '\x1b[H', '\x1b[F', '\x1b[5~', '\x1b[6~'
INS, DEL, F1 = '\x1b[2~', '\x1b[3~', '\x1bOP'
CTRL_HOME, CTRL_END, CTRL_LEFT, CTRL_RIGHT = '\x1b[1;5H', '\x1b[1;5F', '\x1b[1;5D', '\x1b[1;5C'
BACKSPACE, ENTER = '\x7f', '\r'

STATUS = 'Insert: Off  Modified: False  Trailing:           <ESC>: end  <F1>: Help Screen '
SAVE_QUESTION = 'Save modifications ? (Y/n) '
COMPILE_QUESTION = 'Compil language ? (Y/n) '


def parlex():
    return os.path.join(build_dir(), 'langedit', 'parlex')


def entry(number, text, maximum):
    prefix = str(number).ljust(4, '-')
    return '%s: "%s",%d' % (prefix, text, maximum)


def compiled(texts):
    """The .cpl and .idx bytes of these texts."""
    cpl, idx = b'', b''
    for text in texts:
        data = text.encode('cp437')
        idx += len(cpl).to_bytes(4, 'little') + len(data).to_bytes(2, 'little')
        cpl += bytes([len(data)]) + data
    return cpl, idx


class ParlexTest(unittest.TestCase):
    """A scratch directory (the editor's current directory) per test."""

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix='norvx-parlex-')

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def path(self, name):
        return os.path.join(self.dir, name)

    def write(self, name, lines):
        with open(self.path(name), 'wb') as f:
            f.write(''.join(line + CRLF for line in lines).encode('cp437'))

    def read(self, name):
        with open(self.path(name), 'rb') as f:
            return f.read()

    def exists(self, name):
        return os.path.exists(self.path(name))

    def start(self, *args):
        return Door([parlex()] + list(args), cwd=self.dir, line='none')

    # --- on the editing screen ---
    def wait_editing(self, d):
        d.sysop.wait_for('<F1>: Help Screen', row=24)

    def wait_editing_row(self, d, start):
        """The editing screen, its first page row starting with `start`."""
        d.sysop.wait_until(lambda s: s.text(6).startswith(start) and
                           '<F1>: Help Screen' in s.text(24), what='editing %r' % start)

    def wait_cursor(self, d, row, col):
        d.sysop.wait_until(lambda s: s.cursor() == (row, col),
                           what='the cursor at %d,%d' % (row, col))

    def escape(self, d):
        """A lone Escape: the decoder takes it as the key after a pause."""
        d.sysop.send('\x1b')
        time.sleep(0.1)

    def status(self, d):
        return d.sysop.text(24)

    def save(self, d, text):
        """Types `text` over the current line, confirms it, saves and
        compiles; parlex's exit status."""
        s = d.sysop
        s.send(text + ENTER)
        self.wait_cursor(d, 7, 7)
        self.escape(d)
        s.wait_for(SAVE_QUESTION.rstrip(), row=15)
        s.send('y')
        s.wait_for(COMPILE_QUESTION.rstrip(), row=15)
        s.send('y')
        return d.wait_exit()
