"""PCBoard hosts end to end: the door started from PCBOARD.SYS (with the
host's PCBOARD.DAT and user file, named by DOS paths) and the framework's
session program started from USERS.SYS, through real pseudo-terminals,
and what each leaves in the host's files."""

import os
import re
import struct
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from door_session import Door, Scratch, leave, norvx, to_menu  # noqa: E402
from harness import prog  # noqa: E402

START = '@2026-03-05 21:40:00'


def text(buf, at, width, value, pad=b' '):
    buf[at:at + width] = value.encode('cp437')[:width].ljust(width, pad)


def pcboard_sys(after_call=' ', connect='14400'):
    """The node's PCBOARD.SYS: COM1, node 2, logged on at 21:30 with 55
    minutes, caller record 2."""
    b = bytearray(b' ' * 128)
    text(b, 0, 8, '-1 0 0 0')
    text(b, 8, 1, after_call)
    text(b, 9, 4, '-1Yx')
    text(b, 13, 5, '38400')
    text(b, 18, 5, connect)
    struct.pack_into('<h', b, 23, 2)
    text(b, 25, 15, 'JOHN')
    text(b, 40, 12, 'SECRET')
    struct.pack_into('<hh', b, 52, 21 * 60 + 30, 10)
    text(b, 56, 5, '21:30')
    struct.pack_into('<hh', b, 61, 60, 40)
    b[66:80] = bytes(range(1, 15))
    text(b, 80, 4, '    ')
    text(b, 84, 25, 'JOHN Q PUBLIC')
    struct.pack_into('<hB', b, 109, 55, 2)
    text(b, 125, 1, '1')
    return bytes(b)


def user_record(level=20):
    b = bytearray(bytes((i * 7) & 0xFF for i in range(400)))
    text(b, 25, 24, 'SPRINGFIELD, IL')
    text(b, 61, 13, '217-555-0199')
    text(b, 74, 13, '217-555-0100')
    text(b, 87, 6, '260301')
    text(b, 98, 2, 'YZ')
    text(b, 101, 6, '260228')
    struct.pack_into('<BhBhh', b, 107, level, 42, 24, 5, 9)
    text(b, 123, 30, 'a comment')
    struct.pack_into('<h', b, 183, 30)
    text(b, 185, 6, '271231')
    return bytes(b)


def users_sys(version=1500):
    b = bytearray(285)
    struct.pack_into('<h', b, 0, version)
    text(b, 40, 26, 'JOHN Q PUBLIC', b'\0')
    text(b, 66, 25, 'SPRINGFIELD, IL', b'\0')
    text(b, 141, 1, 'Z')
    struct.pack_into('<hhBhh', b, 145, 20, 42, 24, 5, 9)
    struct.pack_into('<h', b, 220, 30)
    text(b, 258, 1, '1')
    text(b, 259, 26, 'NIGHTHAWK', b'\0')
    return bytes(b)


class PcboardHost(unittest.TestCase):
    def setUp(self):
        self.s = Scratch()
        self.addCleanup(self.s.remove)
        os.makedirs(self.s.path('pcb'))
        self.users = bytes(400) + user_record() + bytes(400)
        self.put('pcb/users', self.users)
        self.pcboard_dat()

    def put(self, name, data):
        with open(self.s.path(name), 'wb') as f:
            f.write(data)

    def get(self, name):
        with open(self.s.path(name), 'rb') as f:
            return f.read()

    def pcboard_dat(self, line78='0'):
        lines = ['line %d' % n for n in range(1, 131)]
        lines[28] = 'C:\\PCB\\USERS'
        lines[29] = 'C:\\PCB\\CALLER'
        lines[77] = line78
        self.s.write('PCBOARD.DAT', lines)

    def start(self, argv, **kw):
        env = {'NORVX_DRIVE_C': self.s.dir}
        d = Door(argv, cwd=self.s.dir, line='direct', env=env, **kw)
        self.addCleanup(d.close)
        return d

    def door(self):
        self.s.configure(drop='PCBOARD.SYS')
        return self.start([norvx(), 'NORVX.CFG'], faketime=START)

    def test_door_session_from_pcboard_sys(self):
        # Line 78 at -1: the host exits after this caller, shown and kept.
        self.pcboard_dat(line78='-1')
        self.put('PCBOARD.SYS', pcboard_sys())
        d = self.door()
        d.sysop.wait_for('JOHN Q PUBLIC', row=24)
        row24, row25 = d.sysop.text(24), d.sysop.text(25)
        self.assertTrue(row24.startswith('2 (14400E) JOHN Q PUBLIC'), row24)
        self.assertEqual(row24[73], 'X')
        self.assertEqual(row25[2:24], '(03-01-26)  Sec(0)=20 ')
        self.assertNotIn(b'SECRET', d.sysop.raw + d.caller.raw)
        to_menu(d)
        self.assertEqual(leave(d), 0)

        back = self.get('PCBOARD.SYS')
        expected = bytearray(pcboard_sys())
        expected[8:9] = b'X'
        left, = struct.unpack_from('<h', back, 109)
        used, = struct.unpack_from('<h', back, 54)
        self.assertIn(left, (55, 54))
        self.assertIn(used, (10, 11))
        struct.pack_into('<h', expected, 109, left)
        struct.pack_into('<h', expected, 54, used)
        self.assertEqual(back, bytes(expected))
        # Nothing the session changed: the host's user file stays byte for byte.
        self.assertEqual(self.get('pcb/users'), self.users)
        self.assertFalse(self.s.exists('VESTRA.ERR'))

    def test_users_sys_session_logs_off(self):
        self.put('PCBOARD.SYS', pcboard_sys())
        self.put('USERS.SYS', users_sys())
        self.s.configure(drop='USERS.SYS')
        d = self.start([prog('session_demo'), 'NORVX.CFG'], faketime=START + ' x10')
        d.caller.wait_for('Hello JOHN, ANSI', row=2)
        d.caller.send('g')
        self.assertEqual(d.wait_exit(timeout=30), 62)

        self.assertEqual(self.get('PCBOARD.SYS'), b'-1 0 0 0 ' + b' ' * 119)
        log = self.get('pcb/CALLER2').decode('cp437')
        self.assertEqual(len(log), 256)
        records = [log[i:i + 64] for i in range(0, 256, 64)]
        self.assertTrue(all(r.endswith('\r\n') for r in records))
        self.assertEqual(records[0].rstrip(), '      Logged off from (Session Demo)')
        self.assertRegex(records[1].rstrip(), r'^      Minutes Used: 1[0-2]$')
        self.assertRegex(records[2].rstrip(), r'^03-05-26 \(21:4\d\) \(2\) JOHN Q PUBLIC Off Normally$')
        self.assertEqual(records[3], '*' * 62 + '\r\n')

        back = self.get('USERS.SYS')
        self.assertEqual(len(back), 285)
        today, = struct.unpack_from('<h', back, 220)
        self.assertIn(today, (40, 41, 42))  # 30 before, and this call's minutes
        self.assertEqual(struct.unpack_from('<H', back, 132)[0], 46085)  # 5 March 2026
        self.assertEqual(back[39], 1)
        self.assertEqual(back[259:285], users_sys()[259:285])  # NUL padding and all

    def test_short_pcboard_sys_in_a_users_sys_session(self):
        self.put('PCBOARD.SYS', pcboard_sys()[:100])
        self.put('USERS.SYS', users_sys())
        self.s.configure(drop='USERS.SYS')
        d = self.start([prog('session_demo'), 'NORVX.CFG'], faketime=START + ' x10')
        d.sysop.wait_for('Error reading PCBOARD.SYS')
        self.assertEqual(d.wait_exit(timeout=10), 3)  # the door could not go on
        self.assertEqual(d.caller.raw, b'')
        self.assertFalse(self.s.exists('VESTRA.ERR'))
        self.assertEqual(self.get('USERS.SYS'), users_sys())

    def test_missing_pcboard_sys(self):
        self.s.configure(drop='PCBOARD.SYS')
        d = self.start([prog('session_demo'), 'NORVX.CFG'], faketime=START + ' x10')
        row, col = d.sysop.wait_for('Error reading System File!!')
        self.assertEqual((row, col), (19, 20))
        self.assertEqual(d.wait_exit(timeout=10), 3)  # the door could not go on
        self.assertRegex(self.s.read('VESTRA.ERR'), r'^Vestra: ERROR #  53  in Line 50  ON ')

    def test_empty_connect_speed_ends_at_once(self):
        self.put('PCBOARD.SYS', pcboard_sys(connect=''))
        self.s.configure(drop='PCBOARD.SYS')
        d = self.start([prog('session_demo'), 'NORVX.CFG'])
        self.assertEqual(d.wait_exit(timeout=5), 0)
        self.assertEqual(d.caller.raw, b'')
        self.assertEqual(self.get('PCBOARD.SYS'), pcboard_sys(connect=''))
        self.assertFalse(self.s.exists('VESTRA.ERR'))


if __name__ == '__main__':
    unittest.main()
