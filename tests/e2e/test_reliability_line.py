"""A hostile line: a megabyte at once, endless escape sequences and NUL
bytes in the door's screens, and hang-ups at random moments of every
screen. The door never crashes, its memory stays bounded, and after a
hang-up it ends within one second with DOOR.SYS written back."""

import fcntl
import os
import random
import re
import select
import sys
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from door_session import Scratch, command, record, to_menu  # noqa: E402

MEGABYTE = 1 << 20
FAST = '+0 x20'
HANG_UP_BOUND = 1.0  # seconds from the hang-up to the door's end
PEAK_RSS_BOUND_KB = 64 * 1024
HANG_UP_TIMES = []
OWN = record('03-01-2030', command('Pat Caller'), 'pat one')


def peak_rss_kb(pid):
    try:
        with open('/proc/%d/status' % pid) as f:
            for line in f:
                if line.startswith('VmHWM:'):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


class Flood(threading.Thread):
    """Writes `data` into the caller's line as fast as the door takes it,
    reading and dropping what the door sends meanwhile (no emulator in the
    way), until done or stopped."""

    def __init__(self, side, data):
        super().__init__(daemon=True)
        self.fd, self.data, self.sent = side.detach(), data, 0
        self.halt = threading.Event()

    def run(self):
        flags = fcntl.fcntl(self.fd, fcntl.F_GETFL)
        fcntl.fcntl(self.fd, fcntl.F_SETFL, flags | os.O_NONBLOCK)
        try:
            while self.sent < len(self.data) and not self.halt.is_set():
                readable, writable, _ = select.select([self.fd], [self.fd], [], 0.05)
                if readable:
                    os.read(self.fd, 65536)
                if writable:
                    try:
                        self.sent += os.write(self.fd, self.data[self.sent:self.sent + 4096])
                    except BlockingIOError:
                        pass
        except OSError:
            pass  # the door has gone
        finally:
            try:
                fcntl.fcntl(self.fd, fcntl.F_SETFL, flags)
            except OSError:
                pass

    def stop(self):
        self.halt.set()
        self.join(5)


def payloads():
    rng = random.Random(5)
    return {
        'random bytes': bytes(rng.randrange(256) for _ in range(MEGABYTE)),
        'letters and line ends': (b'x' * 200 + b'\r') * (MEGABYTE // 201),
        'NUL bytes': b'\0' * MEGABYTE,
        'one endless escape sequence': b'\x1b[' + b'1;' * (MEGABYTE // 2),
        'escape after escape': b'\x1b' * MEGABYTE,
        'sequences without end': b'\x1b[0;1;33;44m\x1b[?25h\x1b[99;99H\x1b]0;' * (MEGABYTE // 32),
    }


def at_menu(d):
    to_menu(d)


def at_message_field(d):
    c = d.caller
    to_menu(d)
    c.send('2')
    c.wait_for('Enter a reminder for:', row=6)
    c.send('1')
    for text, row, col in (('1\r', 3, 65), ('2\r', 4, 65), ('2030', 5, 65)):
        c.wait_until(lambda: c.text(row)[col - 1:col + 1] == '--')
        c.send(text)
    c.wait_until(lambda: c.text(11)[8:69] == '-' * 61)


def at_name_field(d):
    to_menu(d)
    d.caller.send('2')
    d.caller.wait_for('Enter a reminder for:', row=6)
    d.caller.send('3')
    d.caller.wait_for('> ')


def at_review_question(d):
    to_menu(d)
    d.caller.send('3')
    d.caller.wait_for('pat one')


def at_title(d):
    d.caller.wait_for('to continue', row=23)


def at_info(d):
    to_menu(d)
    d.caller.send('1')
    d.caller.wait_until(lambda: 'to continue' in d.caller.text(23))


def at_language_menu(d):
    to_menu(d)
    d.caller.send(re.search(r'(\w)\) Change language', d.caller.text(11)).group(1))
    d.caller.wait_for('h) ', row=12)


SCREENS = {
    'title': at_title, 'menu': at_menu, 'info screen': at_info,
    'name field': at_name_field, 'message field': at_message_field,
    'review question': at_review_question,
}


class HostileLine(unittest.TestCase):
    def setUp(self):
        self.s = Scratch()
        self.addCleanup(self.s.remove)
        self.s.configure(log='N')
        self.s.caller('Pat Caller', 10)
        with open(self.s.path('REMIND.DAT'), 'w', newline='') as f:
            f.write(OWN)

    def start(self, faketime=None):
        self.drop_file_inode = os.stat(self.s.path('DOOR.SYS')).st_ino
        d = self.s.start(faketime=faketime, timeout=20)
        self.addCleanup(d.close)
        return d

    def hang_up_and_check(self, d):
        """Hangs up; the door ends in time, by itself, with DOOR.SYS
        written back (a new file put in place)."""
        if d.running():
            started = time.monotonic()
            d.hangup()
            status = d.wait_exit(timeout=10)
            took = time.monotonic() - started
            self.assertLess(took, HANG_UP_BOUND)
            HANG_UP_TIMES.append(took)
        else:  # what the caller sent made him leave
            status = d.wait_exit()
        self.assertGreaterEqual(status, 0, 'ended by a signal')
        self.assertNotEqual(os.stat(self.s.path('DOOR.SYS')).st_ino, self.drop_file_inode)
        lines = self.s.read('DOOR.SYS').split('\r\n')
        self.assertEqual(lines[9], 'Pat Caller')
        self.assertEqual(self.s.read('REMIND.DAT').count('\r\n') % 4, 0)

    def test_a_megabyte_at_once_in_every_kind_of_screen(self):
        peaks, taken = [], []
        screens = ('menu', 'message field', 'name field', 'review question')
        for n, (name, data) in enumerate(payloads().items()):
            for screen in (screens[n % 4], screens[(n + 1) % 4]):
                with self.subTest(screen=screen, payload=name):
                    self.setUp()
                    # Sped up: a key that is no choice holds the menu for a second.
                    d = self.start(faketime=FAST)
                    SCREENS[screen](d)
                    flood = Flood(d.caller, data)
                    flood.start()
                    deadline = time.monotonic() + 1
                    peak = 0
                    while time.monotonic() < deadline and flood.is_alive():
                        peak = max(peak, peak_rss_kb(d.pid))
                        time.sleep(0.05)
                    flood.stop()
                    peak = max(peak, peak_rss_kb(d.pid))
                    self.assertLess(peak, PEAK_RSS_BOUND_KB)
                    peaks.append(peak)
                    taken.append(flood.sent)
                    self.hang_up_and_check(d)
        sys.stderr.write('floods: %d-%d bytes taken in a second, peak RSS %d-%d kB\n' % (
            min(taken), max(taken), min(peaks), max(peaks)))

    def test_hang_up_at_random_moments_of_every_screen(self):
        rng = random.Random(7)
        screens = dict(SCREENS, **{'language menu': at_language_menu})
        for screen, reach in screens.items():
            for attempt in range(3):
                with self.subTest(screen=screen, attempt=attempt):
                    self.setUp()
                    d = self.start()
                    reach(d)
                    time.sleep(rng.uniform(0, 0.05))
                    self.hang_up_and_check(d)
                    self.assertEqual(self.s.read('REMIND.DAT'), OWN)

    @classmethod
    def tearDownClass(cls):
        if HANG_UP_TIMES:
            sys.stderr.write('%d hang-ups: the door ended %.0f-%.0f ms after each\n' % (
                len(HANG_UP_TIMES), min(HANG_UP_TIMES) * 1000, max(HANG_UP_TIMES) * 1000))


if __name__ == '__main__':
    unittest.main()
