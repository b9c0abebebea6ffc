"""French typed by a caller reaches REMIND.DAT as code page 437, whatever
his terminal speaks, under the setting the ENiGMA guide gives: the host
passes the caller's bytes to the door unchanged (a CP437 terminal sends
0x89 for "ë", a UTF-8 one C3 AB), the door runs with NORVX_CALLER_UTF8=1
and the host reads the door's output as UTF-8. The door is started as such
a host starts it: one pseudo-terminal as stdio and controlling terminal."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from door_session import Scratch, fill_reminder, leave, norvx, to_menu  # noqa: E402
from harness import Door  # noqa: E402

FAST = '@2026-03-05 21:10:00 x20'
STORED = 'Cadeaux de Noël, été'.encode('cp437')


class FrenchCaller(unittest.TestCase):
    def setUp(self):
        self.s = Scratch()
        self.addCleanup(self.s.remove)
        self.s.configure()
        self.s.caller()

    def message_stored(self, typed, env):
        d = Door([norvx(), 'NORVX.CFG', '/FD'], cwd=self.s.dir, line='fossil', faketime=FAST,
                 env=dict(env, NORVX_CONSOLE='none'), caller_encoding='utf-8')
        self.addCleanup(d.close)
        to_menu(d)
        c = d.caller
        fill_reminder(d, '1', '12', '24', '2026', typed)
        # The echo went out as UTF-8, which the host turns into what the
        # caller's terminal speaks.
        self.assertIn('Cadeaux de Noël, été', c.text(11))
        c.send('1')
        self.assertEqual(leave(d), 0)
        with open(self.s.path('REMIND.DAT'), 'rb') as f:
            return f.read().split(b'\r\n')[3]

    def test_both_kinds_of_terminal(self):
        for terminal, typed in (('cp437', STORED), ('utf-8', 'Cadeaux de Noël, été'.encode())):
            with self.subTest(terminal):
                if os.path.exists(self.s.path('REMIND.DAT')):
                    os.remove(self.s.path('REMIND.DAT'))
                self.assertEqual(self.message_stored(typed, {'NORVX_CALLER_UTF8': '1'}), STORED)


if __name__ == '__main__':
    unittest.main()
