"""The door in FOSSIL mode on the two lines a host may hand it that are not
terminals: a socket and a pipe pair. Whatever way the caller goes (end of
file, a peer that closes in the middle of a send, a SIGHUP from a host that
keeps its end open), the door ends by itself and writes DOOR.SYS back; it
never dies of SIGPIPE."""

import fcntl
import os
import select
import signal
import socket
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from door_session import Scratch, norvx  # noqa: E402

F_SETPIPE_SZ = 1031
OLD = 946684800  # 2000-01-01: any write-back moves DOOR.SYS past it


class Line:
    """The host's end of the caller's line, with the door running on the other."""

    def __init__(self, scratch, kind, small=False, env=None):
        env = dict(env or os.environ, NORVX_CONSOLE='none')
        args = dict(cwd=scratch.dir, env=env, stderr=subprocess.DEVNULL)
        if kind == 'socket':
            host, door = socket.socketpair()
            if small:
                door.setsockopt(socket.SOL_SOCKET, socket.SO_SNDBUF, 1)
                host.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 1)
            self.proc = subprocess.Popen([norvx(), 'NORVX.CFG', '/FD'], stdin=door,
                                         stdout=door, **args)
            door.close()
            self.sock = host
            self.rfd = self.wfd = host.fileno()
        else:
            to_door, from_host = os.pipe()
            to_host, from_door = os.pipe()
            if small:
                fcntl.fcntl(from_door, F_SETPIPE_SZ, 4096)
            self.proc = subprocess.Popen([norvx(), 'NORVX.CFG', '/FD'], stdin=to_door,
                                         stdout=from_door, **args)
            os.close(to_door)
            os.close(from_door)
            self.sock = None
            self.rfd, self.wfd = to_host, from_host
        self.raw = b''
        self.mark = 0  # where the answer to the last thing sent begins

    def read_until(self, want, timeout=10):
        end = time.time() + timeout
        while want not in self.raw[self.mark:]:
            left = end - time.time()
            if left <= 0:
                raise AssertionError('no %r in %r' % (want, self.raw[-300:]))
            if select.select([self.rfd], [], [], left)[0]:
                data = os.read(self.rfd, 65536)
                if not data:
                    raise AssertionError('line closed before %r' % want)
                self.raw += data

    def send(self, data):
        self.mark = len(self.raw)
        os.write(self.wfd, data)

    def to_menu(self):
        self.read_until(b'\x1b[6n')
        self.send(b'\x1b[1;1R')
        self.read_until(b'to continue')
        self.send(b'x')
        self.read_until(b'Change language')

    def close_input(self):
        if self.sock:
            self.sock.shutdown(socket.SHUT_WR)
        else:
            os.close(self.wfd)

    def close(self):
        if self.sock:
            self.sock.close()
        else:
            for fd in (self.rfd, self.wfd):
                try:
                    os.close(fd)
                except OSError:
                    pass

    def wait_exit(self, timeout=10):
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            raise AssertionError('the door is still running on a dead line')

    def blocked_in_send(self, timeout=5):
        """True once the door sleeps in a write the host does not read (a
        kernel that hides where it sleeps gets a second to get there)."""
        end = time.time() + timeout
        while time.time() < end:
            with open('/proc/%d/wchan' % self.proc.pid) as f:
                where = f.read()
            if where == '0':
                time.sleep(1)
                return True
            if 'pipe_write' in where or 'send' in where:
                return True
            time.sleep(0.02)
        return False


class CallerScratch(unittest.TestCase):
    """A caller's DOOR.SYS dated long ago, so its write-back shows."""

    def setUp(self):
        self.s = Scratch()
        self.s.configure()
        self.s.caller()
        os.utime(self.s.path('DOOR.SYS'), (OLD, OLD))

    def tearDown(self):
        self.s.remove()

    def written_back(self):
        return os.stat(self.s.path('DOOR.SYS')).st_mtime > OLD


class NonTerminalLines(CallerScratch):

    def test_end_of_file_is_carrier_loss(self):
        for kind in ('socket', 'pipe'):
            with self.subTest(kind):
                os.utime(self.s.path('DOOR.SYS'), (OLD, OLD))
                line = Line(self.s, kind)
                try:
                    line.to_menu()
                    line.close_input()
                    self.assertEqual(line.wait_exit(), 0)
                finally:
                    line.close()
                self.assertTrue(self.written_back())
                self.assertNotIn(b'Carrier lost', line.raw, 'the loss screen is local')

    def test_peer_that_goes_during_a_send_is_carrier_loss(self):
        for kind in ('socket', 'pipe'):
            with self.subTest(kind):
                os.utime(self.s.path('DOOR.SYS'), (OLD, OLD))
                line = Line(self.s, kind, small=True)
                try:
                    line.to_menu()
                    line.send(b'1\r' * 4)  # information screens, left unread
                    self.assertTrue(line.blocked_in_send())
                finally:
                    line.close()
                self.assertEqual(line.wait_exit(), 0, 'no death by SIGPIPE')
                self.assertTrue(self.written_back())

    def test_sighup_alone_ends_a_door_whose_host_stopped_reading(self):
        line = Line(self.s, 'socket', small=True)
        try:
            line.to_menu()
            line.send(b'1\r' * 4)  # more than the line holds
            self.assertTrue(line.blocked_in_send())
            line.proc.send_signal(signal.SIGHUP)
            self.assertEqual(line.wait_exit(), 0)
        finally:
            line.close()
        self.assertTrue(self.written_back())

    def test_caller_bytes_reach_the_door_unchanged(self):
        # "*" is what a FOSSIL line drops; the rest of the menu key goes on.
        line = Line(self.s, 'socket')
        try:
            line.to_menu()
            line.send(b'*1')
            line.read_until(b'several languages')
            line.send(b'\r')
            line.read_until(b'Change language')
            self.assertTrue(line.proc.poll() is None)
        finally:
            line.close()
        self.assertEqual(line.wait_exit(), 0)


if __name__ == '__main__':
    unittest.main()
