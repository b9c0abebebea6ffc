"""DOOR32.SYS: the door on the telnet socket a host hands down (a real TCP
connection on 127.0.0.1, read by a telnet client of the test's own), on an
inherited serial descriptor, and as a local log-on. The host keeps its
copy of the socket, as Mystic does; nothing is written back."""

import os
import signal
import socket
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from door_session import Scratch, norvx  # noqa: E402
from harness import Door, prog  # noqa: E402
from telnet_wire import DO, DONT, IAC, NOP, SB, SE, WILL, WONT, TelnetWire  # noqa: E402

ECHO, SGA, BINARY, TTYPE, NAWS = 1, 3, 0, 24, 31
FAST = '@2026-03-05 21:10:00 x20'


def door32(comm, handle, name='Ann Other', level=20, minutes=45, node=2):
    return [str(comm), str(handle), '38400', 'Mystic BBS v1.12', '17', name, 'Annie',
            str(level), str(minutes), '1', str(node)]


class TelnetCaller(unittest.TestCase):
    def setUp(self):
        self.s = Scratch()
        self.s.configure(drop='DOOR32.SYS')
        listener = socket.socket()
        listener.bind(('127.0.0.1', 0))
        listener.listen(1)
        self.client = socket.create_connection(listener.getsockname())
        self.host, _ = listener.accept()  # the BBS's end, handed to the door
        listener.close()
        self.wire = TelnetWire()

    def tearDown(self):
        self.host.close()
        self.client.close()
        self.s.remove()

    def start(self, argv, drop=None, faketime=None, attach=True, answer_dsr=True, **kw):
        handle = self.host.fileno()
        self.s.write('DOOR32.SYS', drop or door32(2, handle))
        with open(self.s.path('DOOR32.SYS'), 'rb') as f:
            self.door32_bytes = f.read()
        d = Door(argv, cwd=self.s.dir, line='none', pass_fds=(handle,), faketime=faketime,
                 **kw)
        if attach:
            d.caller = d.attach('caller', self.client.detach(), incoming=self.wire.feed,
                                answer_dsr=answer_dsr)
        return d

    def send(self, d, data):
        d.caller._write(data)

    def assert_door32_untouched(self):
        with open(self.s.path('DOOR32.SYS'), 'rb') as f:
            self.assertEqual(f.read(), self.door32_bytes)
        self.assertEqual(sorted(n for n in os.listdir(self.s.dir) if 'DOOR' in n.upper()),
                         ['DOOR32.SYS'])

    def test_door_session_over_telnet(self):
        with self.start([norvx(), 'NORVX.CFG'], faketime=FAST) as d:
            d.caller.wait_for('to continue', row=23)
            # The greeting: the door echoes, needs no go-ahead, speaks binary.
            for command in ((WILL, ECHO), (WILL, SGA), (WILL, BINARY), (DO, BINARY)):
                self.assertIn(command, self.wire.commands)
            # A client's usual chatter, split across writes and between keys.
            self.send(d, bytes([IAC, DO, ECHO, IAC, DO, SGA, IAC, DO, BINARY, IAC, WILL,
                                BINARY, IAC, WILL, NAWS, IAC, SB, NAWS, 0, 80]))
            self.send(d, bytes([0, 25, IAC, SE, IAC, DO, TTYPE, IAC, NOP]) + b'x')
            d.caller.wait_for(') Change language', row=11)
            self.assertIn((DONT, NAWS), self.wire.commands)
            self.assertIn((WONT, TTYPE), self.wire.commands)
            self.assertEqual(self.wire.commands.count((WILL, ECHO)), 1, 'no negotiation loop')
            d.caller.send('2')
            d.caller.wait_for('Enter a reminder for:', row=6)
            d.caller.send('1')
            for text, row in (('03', 3), ('05', 4), ('2026', 5)):
                d.caller.wait_until(lambda r=row: d.caller.text(r)[64:66] == '--')
                d.caller.send(text)
            d.caller.wait_until(lambda: d.caller.text(11)[8:69] == '-' * 61)
            # Byte 255 typed as IAC IAC comes back doubled on the wire; F10
            # (a key that is no text) and Alt-D (plain "D") from the caller
            # are no sysop keys.
            echo_from = len(self.wire.wire)
            self.send(d, b'Tea at ' + bytes([IAC, IAC]) + b'5\x1b[21~\x00D\r\x00')
            d.caller.wait_until(lambda: d.caller.text(16)[33:36] == '1) ')
            self.assertIn(b'Tea at \xff\xff5', bytes(self.wire.wire[echo_from:]))
            self.assertEqual(d.caller.raw.count(b'\xff'), 1)
            self.assertFalse(d.sysop.was_shown('Sysop CHAT'))
            d.caller.send('1')
            d.caller.wait_for(') Change language', row=11)
            # The caller hangs up: the door ends as for a lost carrier.
            d.hangup()
            self.assertEqual(d.wait_exit(), 0)
            d.sysop.wait_for('Carrier lost ...')
        with open(self.s.path('REMIND.DAT'), 'rb') as f:
            remind = f.read().split(b'\r\n')
        self.assertEqual(remind[0], b'03-05-2026')
        self.assertEqual(remind[2], b'MSGFORM /LTR:reminder.out /MSG:MAIN /PRI /NET /TO:Ann Other')
        self.assertEqual(remind[3], b'Tea at \xff5D')
        self.assert_door32_untouched()

    def test_log_off_hangs_up_the_call(self):
        with self.start([prog('session_demo'), 'NORVX.CFG'], faketime=FAST) as d:
            d.caller.wait_for('Hello Ann, ANSI', row=2)
            d.sysop.wait_for('Ann Other', row=24)
            d.caller.send('g')
            self.assertEqual(d.wait_exit(timeout=20), 62)
            d.caller.wait_until(lambda: d.caller.master not in d._reading, timeout=5,
                                what='the end of the call')
            self.assertIn(b'Thanks for calling, Ann!', d.caller.raw)
            self.assertNotIn(b'ATH1', d.caller.raw)
        self.assert_door32_untouched()

    def test_emulation_line_tells_of_ansi_when_the_terminal_does_not(self):
        for emulation, greeting in (('1', 'Hello Ann, ANSI'), ('0', 'Hello Ann, plain')):
            with self.subTest(emulation=emulation):
                drop = door32(2, self.host.fileno())
                drop[9] = emulation
                with self.start([prog('session_demo'), 'NORVX.CFG'], drop=drop,
                                faketime=FAST, answer_dsr=False) as d:
                    d.caller.wait_for(greeting)
                    d.caller.send('n')
                    self.assertEqual(d.wait_exit(), 0)
                self.tearDown()
                self.setUp()
        # The door's own title, readied while the terminal was asked, keeps
        # to what the emulation line said.
        for emulation, ansi in (('1', True), ('0', False)):
            with self.subTest(door_emulation=emulation):
                drop = door32(2, self.host.fileno())
                drop[9] = emulation
                with self.start([norvx(), 'NORVX.CFG'], drop=drop, faketime=FAST,
                                answer_dsr=False) as d:
                    d.caller.wait_for('to continue', timeout=10)
                    after = d.caller.raw.rsplit(b'\x1b[6n', 1)[1]
                    self.assertEqual(b'\x1b[' in after, ansi)
                    if ansi:
                        self.assertEqual(d.caller.text(4)[30:48].strip('\u2502 '), 'NORVEX')
                    d.caller.send('x')
                    d.caller.wait_for('4) Exit')
                    d.caller.send('4')
                    self.assertEqual(d.wait_exit(), 0)
                self.tearDown()
                self.setUp()

    def test_sighup_from_the_host_ends_the_door(self):
        # The host keeps both ends open: SIGHUP is the only sign.
        with self.start([prog('session_demo'), 'NORVX.CFG']) as d:
            d.caller.wait_for('Press a key', row=4)
            os.kill(d.pid, signal.SIGHUP)
            self.assertEqual(d.wait_exit(), 0)
            d.sysop.wait_for('Carrier lost ...')
        self.assert_door32_untouched()

    def test_goodbye_returns_the_caller_to_the_host(self):
        with self.start([prog('session_demo'), 'NORVX.CFG']) as d:
            d.caller.wait_for('Press a key', row=4)
            d.caller.send('x')
            self.assertEqual(d.wait_exit(), 0)
            d.caller.wait_for('Please wait while Test BBS reloads.')
            # The call goes on: the host still has its caller.
            self.host.sendall(b'back at the BBS')
            end = time.monotonic() + 5
            while b'back at the BBS' not in d.caller.raw and time.monotonic() < end:
                time.sleep(0.02)
            self.assertIn(b'back at the BBS', d.caller.raw)
        self.assert_door32_untouched()

    def test_a_door_that_cannot_start_tells_the_caller_on_the_socket(self):
        self.s.configure(drop='DOOR32.SYS', language='KLINGON')
        with self.start([norvx(), 'NORVX.CFG'], faketime=FAST) as d:
            d.caller.wait_for('This door cannot run now; the sysop has been told.')
            self.assertEqual(d.wait_exit(), 3)
        self.assertIn('KLINGON', self.s.read('NORVX.LOG'))
        self.assert_door32_untouched()

    def test_handle_not_inherited_is_device_unavailable(self):
        for drop in (door32(2, 57), door32(2, 'x'), door32(1, 58)):
            with self.subTest(drop=drop[:2]):
                if os.path.exists(self.s.path('VESTRA.ERR')):
                    os.remove(self.s.path('VESTRA.ERR'))
                with self.start([prog('session_demo'), 'NORVX.CFG'], drop=drop,
                                attach=False) as d:
                    d.sysop.wait_for('Device unavailable  Aborting.......', row=20)
                    d.sysop.send(' ')
                    self.assertEqual(d.wait_exit(), 3)  # the door could not go on
                with open(self.s.path('VESTRA.ERR'), 'rb') as f:
                    self.assertIn(b'ERROR #  68  in Line 0 ', f.read())

    def test_comm_type_0_is_a_local_log_on(self):
        with self.start([prog('session_demo'), 'NORVX.CFG'], drop=door32(0, 0)) as d:
            d.sysop.wait_for('Hello Ann, ANSI', row=2)
            d.sysop.send('n')
            self.assertEqual(d.wait_exit(), 0)
        self.assertEqual(self.wire.wire, b'')


class SerialCaller(unittest.TestCase):
    def test_inherited_serial_descriptor(self):
        s = Scratch()
        master, slave = os.openpty()
        try:
            s.configure(drop='DOOR32.SYS')
            s.write('DOOR32.SYS', door32(1, slave))
            with Door([prog('session_demo'), 'NORVX.CFG'], cwd=s.dir, line='none',
                      pass_fds=(slave,)) as d:
                d.caller = d.attach('caller', master)
                os.close(slave)
                d.caller.wait_for('Hello Ann, ANSI', row=2)
                d.caller.wait_for('Press a key', row=4)
                d.hangup()
                self.assertEqual(d.wait_exit(), 0)
                d.sysop.wait_for('Carrier lost ...')
        finally:
            s.remove()

    def test_fd_puts_the_caller_on_standard_io_whatever_the_handle(self):
        s = Scratch()
        try:
            s.configure(drop='DOOR32.SYS')
            s.write('DOOR32.SYS', door32(2, 77))
            with Door([prog('session_demo'), 'NORVX.CFG', '/FD'], cwd=s.dir,
                      line='fossil') as d:
                d.caller.wait_for('Hello Ann, ANSI', row=2)
                d.caller.send('x')
                self.assertEqual(d.wait_exit(), 0)
                d.caller.wait_for('Please wait while Test BBS reloads.')
        finally:
            s.remove()


if __name__ == '__main__':
    unittest.main()
