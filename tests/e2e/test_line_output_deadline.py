"""A caller who stops taking output (a client that never reads, an XOFF
never followed by XON, a host that no longer reads its pseudo-terminal)
does not hold the node: after half a minute of the door's clock spent
waiting to send with next to nothing taken, the line counts as lost and the
session ends as after a hang-up, with the drop file written back. The clock
runs twenty-fold."""

import os
import socket
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from door_session import Scratch, norvx, to_menu  # noqa: E402
from harness import Door, _faketime_library  # noqa: E402
from test_door32_telnet import TelnetWire, door32  # noqa: E402
from test_platform_lines import CallerScratch, Line  # noqa: E402

FAST = '@2026-03-05 21:10:00 x20'
# Well short of the menu's own time-out (180 s, 9 s at this speed), which a
# door stuck in a send never gets to anyway.
ENDS_WITHIN = 6
XOFF = '\x13'


def info_screens(count):
    return b'1\r' * count


class OutputDeadline(CallerScratch):
    def door(self, line):
        argv = [norvx(), 'NORVX.CFG'] + (['/FD'] if line == 'host' else [])
        d = Door(argv, cwd=self.s.dir, line=line, faketime=FAST, timeout=ENDS_WITHIN)
        self.addCleanup(d.close)
        to_menu(d)
        return d

    def test_caller_who_sends_xoff_and_never_xon(self):
        d = self.door('direct')
        d.caller.send(XOFF + '1')
        self.assertEqual(d.wait_exit(), 0)
        self.assertTrue(d.sysop.was_shown('Carrier lost ...'))
        self.assertTrue(self.written_back())

    def test_host_that_stops_reading_its_pseudo_terminal(self):
        d = self.door('host')
        master = d.caller.detach()
        for _ in range(40):  # far more than the pseudo-terminal holds
            os.write(master, info_screens(1))
            time.sleep(0.01)
        self.assertEqual(d.wait_exit(), 0)
        self.assertTrue(self.written_back())

    def test_caller_on_a_standard_io_socket_who_never_reads(self):
        env = dict(os.environ, LD_PRELOAD=_faketime_library(), FAKETIME=FAST)
        line = Line(self.s, 'socket', small=True, env=env)
        try:
            line.to_menu()
            # A key at a time: keys that wait together let the door draw only
            # the last of their screens, which the socket still holds.
            for _ in range(40):
                try:
                    line.send(info_screens(1))
                except BrokenPipeError:
                    break
                time.sleep(0.02)
            self.assertTrue(line.blocked_in_send())
            self.assertEqual(line.wait_exit(ENDS_WITHIN), 0)
        finally:
            line.close()
        self.assertTrue(self.written_back())


class TelnetClientThatNeverReads(unittest.TestCase):
    def test_door32_telnet_caller(self):
        s = Scratch()
        self.addCleanup(s.remove)
        s.configure(drop='DOOR32.SYS')
        listener = socket.socket()
        listener.bind(('127.0.0.1', 0))
        listener.listen(1)
        client = socket.socket()
        client.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 1)  # the smallest the kernel allows
        client.connect(listener.getsockname())
        host, _ = listener.accept()
        host.setsockopt(socket.SOL_SOCKET, socket.SO_SNDBUF, 1)
        listener.close()
        self.addCleanup(host.close)
        s.write('DOOR32.SYS', door32(2, host.fileno()))
        d = Door([norvx(), 'NORVX.CFG'], cwd=s.dir, line='none', pass_fds=(host.fileno(),),
                 faketime=FAST, timeout=ENDS_WITHIN)
        self.addCleanup(d.close)
        d.caller = d.attach('caller', client.detach(), incoming=TelnetWire().feed)
        to_menu(d)
        fd = d.caller.detach()
        for _ in range(40):
            os.write(fd, info_screens(1))
            time.sleep(0.01)
        self.assertEqual(d.wait_exit(), 0)
        self.assertTrue(d.sysop.was_shown('Carrier lost ...'))


if __name__ == '__main__':
    unittest.main()
