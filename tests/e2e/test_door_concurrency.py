"""Several nodes at once on one REMIND.DAT: reminders saved while another
node reviews and deletes all survive, and only what was deleted goes."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from door_session import Scratch, command, record, to_menu  # noqa: E402

NODES = 4


def start_entry(d, message):
    """Up to the confirmation of a reminder for ALL."""
    c = d.caller
    c.send('2')
    c.wait_for('Enter a reminder for:', row=6)
    c.send('2')
    for text, row, col in (('1\r', 3, 65), ('2\r', 4, 65), ('2030', 5, 65)):
        c.wait_until(lambda: c.text(row)[col - 1:col + 1] == '--')
        c.send(text)
    c.wait_until(lambda: c.text(11)[8:69] == '-' * 61)
    c.send(message + '\r')
    c.wait_for('1) Save', row=16)


class Nodes(unittest.TestCase):
    def setUp(self):
        self.s = Scratch()
        self.addCleanup(self.s.remove)

    def node(self, n, name, level=10):
        cfg, drop = 'NODE%d.CFG' % n, 'node%d/DOOR.SYS' % n
        self.s.configure(cfg=cfg, drop=drop)
        self.s.caller(name, level, drop=drop)
        d = self.s.start(cfg=cfg, timeout=15)
        self.addCleanup(d.close)
        to_menu(d)
        d.caller.wait_for(') Change language', row=11)
        return d

    def test_saves_during_a_review_are_not_lost(self):
        own = [record('0%d-01-2030' % i, command('Rev Iewer'), 'own %d' % i) for i in (1, 2, 3)]
        other = record('05-05-2030', command('ALL'), 'seed for all')
        with open(self.s.path('REMIND.DAT'), 'w', newline='') as f:
            f.write(own[0] + other + own[1] + own[2])

        reviewer = self.node(0, 'Rev Iewer')
        writers = [self.node(n, 'Writer %d' % n) for n in range(1, NODES)]
        r = reviewer.caller
        r.send('3')
        r.wait_for('own 1')
        r.send('1')  # deleted, while the others save
        saved = []
        for round_ in range(2):
            for n, w in enumerate(writers, 1):
                start_entry(w, 'node %d round %d' % (n, round_))
            for n, w in enumerate(writers, 1):  # the saves as close together as may be
                w.caller.send('1')
                saved.append(record('01-02-2030', command('ALL'), 'node %d round %d' % (n, round_)))
            for w in writers:
                w.caller.wait_for(') Change language', row=11)
        r.wait_for('own 2')
        r.send('2')
        r.wait_for('own 3')
        r.send('1')
        r.wait_for('to continue', row=23)
        r.send('x')
        for d in [reviewer] + writers:
            d.caller.wait_for(') Change language', row=11)
            d.caller.send('4')
        for d in [reviewer] + writers:
            self.assertEqual(d.wait_exit(), 0)

        text = self.s.read('REMIND.DAT')
        self.assertTrue(text.startswith(other + own[1]), text)
        rest = text[len(other + own[1]):]
        self.assertEqual(sorted(rest.split('01-02-2030\r\n')[1:]),
                         sorted(s[len('01-02-2030\r\n'):] for s in saved))
        self.assertFalse(self.s.exists('REMIND.TMP'))


if __name__ == '__main__':
    unittest.main()
