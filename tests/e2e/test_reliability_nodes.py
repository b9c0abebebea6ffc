"""Eight nodes at once on one REMIND.DAT: each on its own line saves
reminders and reviews and deletes them, one as the sysop deleting
everybody's, for a fixed number of operations. REMIND.DAT parses whenever
a reader may look (under the lock); afterwards every reminder saved is
still there or was deleted by a caller, and NORVX.LOG holds every entry
whole."""

import collections
import fcntl
import os
import re
import sys
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from door_session import Scratch, command  # noqa: E402

NODES = 8
ROUNDS = 10         # each: two saves, then a review
SYSOP_NODE = 0      # reviews all instead of his own
LOG_LINE = re.compile(r'^(={70}'
                      r'|\d\d-\d\d-\d{4}  \d\d:\d\d:\d\d  Door entered by Node \d Caller'
                      r'| {12}\d\d:\d\d:\d\d  [A-Z][^\r\n]*'
                      r'| {20}[+-] n\d r\d+ s\d)$')


def name_of(n):
    return 'Node %d Caller' % n


def message(n, r, k):
    return 'n%d r%d s%d' % (n, r, k)


def to_delete(text):
    """Which reminders a caller deletes: every other one, fixed by its text."""
    return sum(map(ord, text)) % 2 == 0


class Ledger:
    """What the callers did, as they saw it."""

    def __init__(self):
        self.lock = threading.Lock()
        self.saved, self.deleted = [], set()
        self.logged = []  # deletions in own reviews; the sysop's are not logged
        self.operations = 0

    def note(self, saved=None, deleted=(), logged=False):
        with self.lock:
            if saved:
                self.saved.append(saved)
            self.deleted.update(deleted)
            if logged:
                self.logged += deleted
            self.operations += 1


def read_records(path, lock_path):
    """REMIND.DAT's records, read as the programs read it: under the lock."""
    with open(lock_path, 'a') as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        try:
            with open(path, 'rb') as f:
                data = f.read().decode('cp437')
        except FileNotFoundError:
            data = ''
    assert data == '' or data.endswith('\r\n'), 'torn end: %r' % data[-80:]
    lines = data.split('\r\n')[:-1]
    assert len(lines) % 4 == 0, 'cut short: %d lines' % len(lines)
    records = [lines[i:i + 4] for i in range(0, len(lines), 4)]
    for date, language, cmd, text in records:
        assert re.match(r'^\d\d-\d\d-2030$', date), date
        assert language == 'ENGLISH', language
        assert cmd.startswith('MSGFORM /LTR:reminder.out /MSG:MAIN '), cmd
    return records


class Node(threading.Thread):
    def __init__(self, test, n):
        super().__init__(daemon=True)
        self.test, self.n, self.error = test, n, None
        s = test.s
        cfg, drop = 'NODE%d.CFG' % n, 'node%d/DOOR.SYS' % n
        s.configure(cfg=cfg, drop=drop, sysop_level=100)
        s.caller(name_of(n), 200 if n == SYSOP_NODE else 10, drop=drop)
        self.door = s.start(cfg=cfg, timeout=60)

    def run(self):
        try:
            self.session()
        except BaseException as e:  # reported by the test
            self.error = e

    def session(self):
        d, c = self.door, self.door.caller
        c.wait_for('to continue', row=23, timeout=20)
        c.send('x')
        for r in range(ROUNDS):
            for k in range(2):
                self.save(message(self.n, r, k))
            self.review()
        c.wait_for(') Change language', row=11, timeout=20)
        c.send('5' if self.n == SYSOP_NODE else '4')
        self.test.assertEqual(d.wait_exit(), 0)

    def save(self, text):
        c = self.door.caller
        c.wait_for(') Change language', row=11, timeout=20)
        c.send('2')
        c.wait_for('Enter a reminder for:', row=6, timeout=20)
        c.send('1')
        month, day = '%02d' % (self.n + 1), '%02d' % (len(self.test.ledger.saved) % 28 + 1)
        for typed, row in ((month, 3), (day, 4), ('2030', 5)):
            c.wait_until(lambda: c.text(row)[64:66] == '--', timeout=20)
            c.send(typed)
        c.wait_until(lambda: c.text(11)[8:69] == '-' * 61, timeout=20)
        c.send(text + '\r')
        c.wait_for('1) Save', row=16, timeout=20)
        c.send('1')
        self.test.ledger.note(saved=text)

    def review(self):
        """His own, or everybody's for the sysop: deletes by to_delete()."""
        c = self.door.caller
        c.wait_for(') Change language', row=11, timeout=20)
        self.review_start = len(c.raw)
        c.send('4' if self.n == SYSOP_NODE else '3')
        deleted, seen = [], 0
        while True:
            c.wait_until(lambda: 'to continue' in c.text(23) or
                         ('this reminder?' in c.text(c.cursor()[0]) and
                          self.shown_since(seen) is not None), timeout=20)
            if 'to continue' in c.text(23):
                break
            text, seen = self.shown_since(seen)
            if to_delete(text):
                deleted.append(text)
            c.send('1' if to_delete(text) else '2')
        c.send('x')
        self.test.ledger.note(deleted=deleted, logged=self.n != SYSOP_NODE)

    def shown_since(self, seen):
        """The message of the next reminder the review put up, by the count
        of reminders shown so far in its raw output."""
        found = re.findall(rb'n\d r\d+ s\d', self.door.caller.raw[self.review_start:])
        return None if len(found) <= seen else (found[seen].decode(), seen + 1)


class ManyNodes(unittest.TestCase):
    def setUp(self):
        self.s = Scratch()
        self.addCleanup(self.s.remove)
        self.ledger = Ledger()

    def test_eight_nodes_save_and_delete_and_lose_nothing(self):
        remind, lock = self.s.path('REMIND.DAT'), self.s.path('REMIND.LCK')
        nodes = [Node(self, n) for n in range(NODES)]
        for node in nodes:
            self.addCleanup(node.door.close)
        checks = 0
        started = time.monotonic()
        for node in nodes:
            node.start()
        while any(node.is_alive() for node in nodes):
            read_records(remind, lock)
            checks += 1
            time.sleep(0.01)
        for node in nodes:
            if node.error:
                raise node.error
        took = time.monotonic() - started

        left = [text for _, _, _, text in read_records(remind, lock)]
        saved, deleted = self.ledger.saved, self.ledger.deleted
        self.assertEqual(len(saved), NODES * ROUNDS * 2)
        self.assertEqual(len(set(saved)), len(saved))
        lost = [t for t in saved if t not in left and t not in deleted]
        duplicated = [t for t, count in collections.Counter(left).items() if count > 1]
        resurrected = [t for t in left if t in deleted]
        self.assertEqual((lost, duplicated, resurrected), ([], [], []))
        self.assertEqual(sorted(left), sorted(t for t in saved if t not in deleted))
        # Each node's own reminders stay in the order he saved them.
        for n in range(NODES):
            mine = [t for t in left if t.startswith('n%d ' % n)]
            self.assertEqual(mine, sorted(mine))
        self.assertFalse(self.s.exists('REMIND.TMP'))
        self.check_log(saved, deleted)
        sys.stderr.write('%d nodes: %d operations (%d saved, %d deleted) in %.1f s, '
                         'REMIND.DAT read whole %d times; lost 0, duplicated 0\n' % (
                             NODES, self.ledger.operations, len(saved), len(deleted),
                             took, checks))

    def check_log(self, saved, deleted):
        lines = self.s.read('NORVX.LOG').split('\r\n')
        self.assertEqual(lines.pop(), '')
        for line in lines:
            self.assertRegex(line, LOG_LINE)
        # An entry's detail line follows its event line at once.
        added = [lines[i + 1][22:] for i, line in enumerate(lines) if 'Added reminder' in line]
        removed = [lines[i + 1][22:] for i, line in enumerate(lines) if 'Deleted reminder' in line]
        self.assertEqual(sorted(added), sorted(saved))
        self.assertEqual(sorted(removed), sorted(self.ledger.logged))


if __name__ == '__main__':
    unittest.main()
