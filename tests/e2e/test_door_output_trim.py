"""The trimmed output against the literal one (NORVX_LITERAL_OUTPUT=1): two
doors side by side get the same keys, and at every stop their callers'
screens must agree cell for cell (character, colours, bold, blink; a blank
shows its background and its blink, a bright background on a terminal with
iCE colours) and in the cursor, while the trimmed one sends fewer bytes and
echoes a key in one byte."""

import os
import select
import socket
import struct
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from door_session import Scratch, command, norvx, record  # noqa: E402
from harness import Door, _bg_number  # noqa: E402

CLOCK = '@2026-03-05 21:10:00'


def looks(char):
    """What a cell shows: a blank its background, which on a PC terminal is
    black where nothing set it, and its blink (iCE colours; the harness
    keeps blink in pyte's strikethrough slot)."""
    return (' ', _bg_number(char), char.strikethrough) if char.data == ' ' else tuple(char)


def screen(side):
    with side._cond:
        cells = [tuple(looks(side.screen.buffer[r][c]) for c in range(80))
                 for r in range(25)]
        return cells, side.cursor()


def differences(a, b):
    (cells_a, cursor_a), (cells_b, cursor_b) = a, b
    out = []
    if cursor_a != cursor_b:
        out.append('cursor %s != %s' % (cursor_a, cursor_b))
    for r in range(25):
        for c in range(80):
            if cells_a[r][c] != cells_b[r][c]:
                out.append('(%d,%d) %s != %s' % (r + 1, c + 1, cells_a[r][c], cells_b[r][c]))
    return out


def row_is(row, text):
    return lambda c: text in c.text(row)


class TrimmedOutput(unittest.TestCase):
    def start(self, reminders=''):
        """The two doors, each in a directory of its own."""
        self.literal, self.trimmed = (self.door(env, reminders)
                                      for env in ({'NORVX_LITERAL_OUTPUT': '1'}, {}))

    def door(self, env, reminders):
        s = Scratch()
        self.addCleanup(s.remove)
        s.configure()
        s.caller()
        with open(s.path('REMIND.DAT'), 'w', newline='') as f:
            f.write(reminders)
        d = Door([norvx(), 'NORVX.CFG'], cwd=s.dir, line='direct', faketime=CLOCK, env=env)
        self.addCleanup(d.close)
        return d

    def both(self):
        return (self.literal.caller, self.trimmed.caller)

    def send(self, keys):
        for c in self.both():
            c.send(keys)

    def same_screen(self, condition, what):
        """Both callers reach `condition`, then show the same screen."""
        for c in self.both():
            c.wait_until(condition)
        literal, trimmed = self.both()
        try:
            trimmed.wait_until(lambda: not differences(screen(literal), screen(trimmed)),
                               timeout=3)
        except AssertionError:
            diff = differences(screen(literal), screen(trimmed))
            self.fail('%s: %d differences, first %s\n%s\n%s' % (
                what, len(diff), diff[:8], literal.dump(), trimmed.dump()))

    def test_every_screen_shows_the_same_in_fewer_bytes(self):
        self.start()
        self.same_screen(row_is(23, 'to continue'), 'title')
        literal, trimmed = self.both()
        self.assertLess(len(trimmed.raw), len(literal.raw) * 0.6)

        self.send('x')
        self.same_screen(row_is(11, ') Change language'), 'menu')
        self.send('2')
        self.same_screen(row_is(6, 'Enter a reminder for:'), 'entry')
        self.send('1')
        self.same_screen(lambda c: c.text(3)[64:66] == '--', 'month field')
        for text, row in (('03', 4), ('05', 5)):
            self.send(text)
            self.same_screen(lambda c, r=row: c.text(r)[64:66] == '--', 'date echo')
        self.send('2026')
        self.same_screen(lambda c: c.text(11)[8:69] == '-' * 61, 'message field')

        # A key where cursor and colour are already right is one byte.
        self.send('T')
        self.same_screen(lambda c: c.text(11)[8] == 'T', 'first key')
        for key, col in (('e', 9), ('a', 10)):
            before, literal_before = len(trimmed.raw), len(literal.raw)
            self.send(key)
            self.same_screen(lambda c, k=key, i=col: c.text(11)[i] == k, 'key echo')
            self.assertEqual(trimmed.raw[before:], key.encode())
            # The literal stream: position, colours, the key, the reset.
            self.assertRegex(literal.raw[literal_before:],
                             rb'^\x1b\[11;%df\x1b\[[0-9;]+m%s\x1b\[0m$' % (col + 1, key.encode()))
        self.send('\b')  # back-space: the cell blanked, the cursor back
        self.same_screen(lambda c: c.text(11)[10] != 'a', 'back-space')
        self.send('\r')
        self.same_screen(lambda c: c.text(16)[33:36] == '1) ', 'confirmation')
        self.send('1')
        self.same_screen(row_is(11, ') Change language'), 'menu again')

        self.send('3')
        self.same_screen(lambda c: 'this reminder?' in c.text(c.cursor()[0]), 'review')
        self.send('2')
        self.same_screen(row_is(23, 'to continue'), 'review end')
        self.send('x')
        self.same_screen(row_is(11, ') Change language'), 'menu at the end')
        self.send('4')
        for d in (self.literal, self.trimmed):
            self.assertEqual(d.wait_exit(), 0)
        self.same_screen(lambda c: 'reloads' in '\n'.join(c.lines()), 'goodbye')
        self.assertLess(len(trimmed.raw), len(literal.raw))
        # The host gets the terminal back in the colours the door left.
        self.assertEqual(trimmed.screen.cursor.attrs, literal.screen.cursor.attrs)

    def test_a_review_that_scrolls_shows_the_same(self):
        # Past row 23 the caller's screen scrolls: the line feeds that do it
        # must leave, and what the terminal held before is not known after.
        self.start(''.join(record('%02d-01-1997' % n, command('Pat Caller'), 'note %02d' % n)
                           for n in range(1, 13)))
        self.same_screen(row_is(23, 'to continue'), 'title')
        self.send('x')
        self.same_screen(row_is(11, ') Change language'), 'menu')
        self.send('3')
        for n in range(1, 13):
            self.same_screen(lambda c, n=n: any('note %02d' % n in line for line in c.lines())
                             and 'this reminder?' in c.text(c.cursor()[0]), 'note %d' % n)
            self.send('2')
        self.same_screen(row_is(23, 'to continue'), 'review end')


TCPI_DATA_SEGS_OUT = 156  # offset in the kernel's struct tcp_info


class TelnetScreens(unittest.TestCase):
    """Over a DOOR32.SYS socket every screen leaves in one send. The host's
    socket has Nagle off here, so that each send is a segment of its own
    and can be counted."""

    def setUp(self):
        self.s = Scratch()
        self.addCleanup(self.s.remove)
        self.s.configure(drop='DOOR32.SYS', log='N')
        listener = socket.socket()
        listener.bind(('127.0.0.1', 0))
        listener.listen(1)
        self.client = socket.create_connection(listener.getsockname())
        self.host, _ = listener.accept()
        listener.close()
        self.addCleanup(self.client.close)
        self.addCleanup(self.host.close)
        self.host.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        handle = self.host.fileno()
        self.s.write('DOOR32.SYS', ['2', str(handle), '38400', 'Test BBS', '17', 'Ann Other',
                                    'Annie', '20', '45', '1', '2'])
        self.proc = subprocess.Popen(
            [norvx(), 'NORVX.CFG'], cwd=self.s.dir, pass_fds=(handle,),
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            env=dict(os.environ, NORVX_CONSOLE='none', TERM='xterm'))
        self.addCleanup(self.proc.wait, 10)
        self.addCleanup(self.proc.terminate)
        self.got = b''

    def sends(self):
        info = self.host.getsockopt(socket.IPPROTO_TCP, socket.TCP_INFO, 256)
        return struct.unpack_from('I', info, TCPI_DATA_SEGS_OUT)[0]

    def read_until(self, *texts):
        mark = len(self.got)
        while not all(t in self.got[mark:] for t in texts):
            self.assertTrue(select.select([self.client], [], [], 5)[0],
                            'no %r in %r' % (texts, self.got[mark:][-300:]))
            data = self.client.recv(65536)
            self.assertTrue(data, 'the door closed the connection')
            self.got += data

    def test_each_screen_is_one_send(self):
        self.read_until(b'\x1b[6n')
        for answer, texts in ((b'\x1b[1;1R', (b'to continue', b'<<')),
                              (b'x', (b'Change language',)),
                              (b'2', (b'Enter a reminder for:',))):
            before = self.sends()
            self.client.sendall(answer)
            self.read_until(*texts)
            self.assertEqual(self.sends() - before, 1, texts[0])


if __name__ == '__main__':
    unittest.main()
