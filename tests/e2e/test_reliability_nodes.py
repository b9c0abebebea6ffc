"""Eight nodes at once on one REMIND.DAT: each on its own line saves
reminders and reviews and deletes them, one as the sysop deleting
everybody's, for a fixed number of operations, while the poster runs its
passes one after the other. REMIND.DAT parses whenever a reader may look
(under the lock); afterwards every reminder saved is still there, was
deleted by a caller, or was posted: exactly once, dated today or monthly
(every pass falls on that one day). NORVX.LOG holds every entry whole."""

import collections
import fcntl
import glob
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from door_session import Scratch  # noqa: E402
from harness import build_dir  # noqa: E402

NODES = 8
ROUNDS = 10         # each: two saves, then a review
SYSOP_NODE = 0      # reviews all instead of his own
LOG_LINE = re.compile(r'^(={70}'
                      r'|\d\d-\d\d-\d{4}  \d\d:\d\d:\d\d  [A-Z][^\r\n]*'
                      r'|\d\d-\d\d-\d{4}  \d\d:\d\d:\d\d  [A-Z][^\r\n]*'
                      r'|\d\d-\d\d-\d{4} {10}[+-] n\d r\d+ s\d'
                      r'|\d\d-\d\d-\d{4} {12}n\d r\d+ s\d)$')
# The poster's day; the nodes save for it, monthly for its day, and for
# another day. Each kind by the save's number.
POSTER_TODAY = '@2030-05-06 02:00:00'
DATED, MONTHLY, NOT_DUE = 0, 1, 2
DATE_OF = {DATED: ('05', '06', '2030'), MONTHLY: ('99', '06', '2030'),
           NOT_DUE: ('12', '24', '2030')}

# Records the pass and the message of the letter it is posting.
STAND_IN = r'''#!/usr/bin/python3
import json, os
letter = ''
for name in os.listdir('.'):
    if name.lower() == 'reminder.out':
        with open(name, 'rb') as f:
            letter = f.read().decode('cp437')
line = json.dumps({'pass': int(os.environ['PASS']), 'message': letter.split('\r\n')[11]})
with open(os.environ['POSTED'], 'a') as f:
    f.write(line + '\n')
'''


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
        self.kinds = {}
        self.logged = []  # deletions in own reviews; the sysop's are not logged
        self.operations = 0

    def note(self, saved=None, deleted=(), logged=False, kind=None):
        with self.lock:
            if saved:
                self.saved.append(saved)
                self.kinds[saved] = kind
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
        assert re.match(r'^(\d\d|ALL)-\d\d-2030$', date), date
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
                self.save(message(self.n, r, k), (self.n + r * 2 + k) % 3)
            self.review()
        c.wait_for(') Change language', row=11, timeout=20)
        c.send('5' if self.n == SYSOP_NODE else '4')
        self.test.assertEqual(d.wait_exit(), 0)

    def save(self, text, kind):
        c = self.door.caller
        c.wait_for(') Change language', row=11, timeout=20)
        c.send('2')
        c.wait_for('Enter a reminder for:', row=6, timeout=20)
        c.send('1')
        month, day, year = DATE_OF[kind]
        for typed, row in ((month, 3), (day, 4), (year, 5)):
            c.wait_until(lambda: c.text(row)[64:66] == '--', timeout=20)
            c.send(typed)
        c.wait_until(lambda: c.text(11)[8:69] == '-' * 61, timeout=20)
        c.send(text + '\r')
        c.wait_for('1) Save', row=16, timeout=20)
        c.send('1')
        self.test.ledger.note(saved=text, kind=kind)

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


class PosterLoop(threading.Thread):
    """NORVXMSG's passes, one after the other, until stopped; a stand-in
    MSGFORM notes what each pass posted."""

    def __init__(self, test):
        super().__init__(daemon=True)
        self.test, self.passes, self.error = test, 0, None
        self.halt = threading.Event()
        self.bin = tempfile.mkdtemp(prefix='norvx-bin-')
        test.addCleanup(shutil.rmtree, self.bin, True)
        self.posted_file = os.path.join(self.bin, 'posted.jsonl')
        with open(os.path.join(self.bin, 'MSGFORM'), 'w') as f:
            f.write(STAND_IN)
        os.chmod(os.path.join(self.bin, 'MSGFORM'), 0o755)

    def run(self):
        try:
            while not self.halt.is_set():
                self.one_pass()
        except BaseException as e:  # reported by the test
            self.error = e

    def one_pass(self):
        self.passes += 1
        faketime = sorted(glob.glob('/usr/lib/*/faketime/libfaketime.so.1'))
        env = dict(os.environ, PATH=self.bin + ':/usr/bin:/bin', POSTED=self.posted_file,
                   PASS=str(self.passes), FAKETIME=POSTER_TODAY, LD_PRELOAD=' '.join(
                       filter(None, [os.environ.get('LD_PRELOAD')] + faketime[:1])))
        done = subprocess.run([os.path.join(build_dir(), 'poster', 'norvxmsg')],
                              cwd=self.test.s.dir, env=env, stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=60)
        assert done.returncode == 0, done.stderr

    def posted(self):
        """message -> the passes that posted it, in order."""
        by_message = collections.defaultdict(list)
        if os.path.exists(self.posted_file):
            with open(self.posted_file) as f:
                for line in f:
                    entry = json.loads(line)
                    by_message[entry['message']].append(entry['pass'])
        return by_message


class ManyNodes(unittest.TestCase):
    def setUp(self):
        self.s = Scratch()
        self.addCleanup(self.s.remove)
        self.s.configure()  # NORVX.CFG, the poster's
        self.ledger = Ledger()

    def test_eight_nodes_and_the_poster_lose_nothing(self):
        remind, lock = self.s.path('REMIND.DAT'), self.s.path('REMIND.LCK')
        nodes = [Node(self, n) for n in range(NODES)]
        for node in nodes:
            self.addCleanup(node.door.close)
        poster = PosterLoop(self)
        checks = 0
        started = time.monotonic()
        for node in nodes:
            node.start()
        poster.start()
        while any(node.is_alive() for node in nodes):
            read_records(remind, lock)
            checks += 1
            time.sleep(0.01)
        poster.halt.set()
        poster.join(60)
        for worker in nodes + [poster]:
            if worker.error:
                raise worker.error
        poster.one_pass()  # the last: after every save
        took = time.monotonic() - started

        left = [text for _, _, _, text in read_records(remind, lock)]
        saved, deleted, kinds = self.ledger.saved, self.ledger.deleted, self.ledger.kinds
        posted = poster.posted()
        self.assertEqual(len(saved), NODES * ROUNDS * 2)
        self.assertEqual(len(set(saved)), len(saved))
        self.assertLessEqual(set(posted), set(saved))
        lost, duplicated, wrong_posts = [], [], []
        for t in saved:
            passes, there, gone = posted.get(t, []), left.count(t), t in deleted
            # Every pass falls on one day: each reminder is due once.
            if there > 1 or len(passes) > 1:
                duplicated.append(t)
            if kinds[t] == DATED:
                # Posted once and dropped, or deleted before its pass came.
                if there or (not passes and not gone):
                    wrong_posts.append((t, passes))
            elif not there and not gone:
                lost.append(t)
            if kinds[t] == MONTHLY and not gone and not passes:
                # Posted by the first pass after its save, at the latest the last one.
                wrong_posts.append((t, passes))
            if kinds[t] == NOT_DUE and passes:
                wrong_posts.append((t, passes))
        self.assertEqual((lost, duplicated, wrong_posts), ([], [], []))
        self.assertEqual(sorted(left), sorted(t for t in saved if t not in deleted and
                                              kinds[t] != DATED))
        # Each node's own reminders stay in the order he saved them.
        for n in range(NODES):
            mine = [t for t in left if t.startswith('n%d ' % n)]
            self.assertEqual(mine, sorted(mine))
        self.assertFalse(self.s.exists('REMIND.TMP'))
        posts = sum(len(p) for p in posted.values())
        self.check_log(saved, posts)
        sys.stderr.write('%d nodes and %d poster passes: %d operations (%d saved, %d deleted, '
                         '%d posted) in %.1f s, REMIND.DAT read whole %d times; lost 0, '
                         'duplicated 0\n' % (NODES, poster.passes, self.ledger.operations,
                                             len(saved), len(deleted), posts, took, checks))

    def check_log(self, saved, posts):
        lines = self.s.read('NORVX.LOG').split('\r\n')
        self.assertEqual(lines.pop(), '')
        for line in lines:
            self.assertRegex(line, LOG_LINE)
        # An entry's detail line follows its event line at once.
        added = [lines[i + 1][22:] for i, line in enumerate(lines) if 'Added reminder' in line]
        removed = [lines[i + 1][22:] for i, line in enumerate(lines) if 'Deleted reminder' in line]
        self.assertEqual(sorted(added), sorted(saved))
        self.assertEqual(sorted(removed), sorted(self.ledger.logged))
        # The poster's: a recipient line and the message for every posting.
        self.assertEqual(sum(1 for line in lines if re.match(r'\d\d-\d\d-\d{4} {12}n\d', line)), posts)


if __name__ == '__main__':
    unittest.main()
