"""Command-line local mode, and the start-up failures on the sysop's screen."""

import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from harness import Door, prog  # noqa: E402

FAST = '@2026-03-05 09:30:00 x20'
CONFIG_ERROR = ['Configuration error!  You must specify the path to one of the following:',
                'USERS.SYS, PCBOARD.SYS, DOOR.SYS, CALLINFO.BBS, USERINFO.DAT,',
                'DORINFOx.DEF, SFDOORS.DAT, GTUSER.BBS or TRIBBS.SYS']


class LocalSession(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix='norvx-e2e-local-')

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def write(self, name, lines):
        with open(os.path.join(self.dir, name), 'wb') as f:
            f.write(''.join(line + '\r\n' for line in lines).encode('cp437'))

    def start(self, *args, **kw):
        return Door([prog('session_demo')] + list(args), cwd=self.dir, line='none', **kw)

    def vestra_err(self):
        with open(os.path.join(self.dir, 'VESTRA.ERR'), 'rb') as f:
            return f.read().decode('cp437')

    def assert_error_banner(self, d):
        # "ERROR!" in "#" letters, rows 8-15 from column 20, blinking white on red.
        d.sysop.wait_until(lambda s: '#' in s.text(8)[19:67])
        for row in range(16, 26):
            self.assertNotIn('#', d.sysop.text(row))
        hashes = [(r, c) for r in range(8, 16) for c in range(1, 81)
                  if d.sysop.cell(r, c).char == '#']
        self.assertTrue(all(20 <= c <= 67 for _, c in hashes))
        self.assertEqual(d.sysop.cell(*hashes[0])[1:], (15, 4, True))

    def test_command_line_local_session_returns_to_dos(self):
        self.write('norvx.cfg', ['C:\\BBS\\DOOR.SYS', 'BBS', 'Sam', 'Sysop', 'MAIN', 'ENGLISH'])
        with self.start('norvx.cfg', 'local') as d:
            d.sysop.wait_for('Hello SysOp, ANSI', row=2)
            d.sysop.wait_for('Items: MAIN,ENGLISH', row=3)
            d.sysop.send('x')
            self.assertEqual(d.wait_exit(), 0)
            d.sysop.wait_for('Returning you to DOS')
            self.assertNotIn('Thank you for using', '\n'.join(d.sysop.lines()))
        self.assertFalse(os.path.exists(os.path.join(self.dir, 'DOOR.SYS')))

    def test_local_directory_in_the_path_is_local_mode(self):
        os.mkdir(os.path.join(self.dir, 'local'))
        self.write('local/norvx.cfg', ['DOOR.SYS', 'BBS', 'Sam', 'Sysop', 'ITEM'])
        with self.start('local/norvx.cfg') as d:
            d.sysop.wait_for('Items: ITEM', row=3)
            d.sysop.send('x')
            self.assertEqual(d.wait_exit(), 0)
            d.sysop.wait_for('Returning you to DOS')

    def test_local_log_on_through_door_sys_logs_off_without_a_hang_up(self):
        lines = [''] * 52
        lines[0] = 'local'
        lines[1] = '0'
        lines[5] = 'Y'
        lines[9] = 'Ann Other'
        lines[18] = '40'
        self.write('DOOR.SYS', lines)
        self.write('norvx.cfg', ['door.sys', 'Night Owl', 'Sam', 'Sysop', 'ITEM'])
        with self.start('norvx.cfg') as d:
            d.sysop.wait_for('Hello Ann, ANSI', row=2)
            d.sysop.send('g')
            # The hang-up's four 2-second waits are for a line only.
            self.assertEqual(d.wait_exit(timeout=5), 62)
            d.sysop.wait_for('Thanks for calling, Ann!')
            self.assertRegex('\n'.join(d.sysop.lines()), r'Minutes Used: \d')
            self.assertNotIn('Returning you to DOS', '\n'.join(d.sysop.lines()))
        with open(os.path.join(self.dir, 'DOOR.SYS'), 'rb') as f:
            back = f.read().decode('cp437').split('\r\n')
        self.assertEqual(back[0], 'COM0:')
        self.assertEqual(back[9], 'Ann Other')

    def test_missing_configuration_file_ends_with_vestra_err(self):
        with self.start('nosuch.cfg') as d:
            d.sysop.wait_for('File not found  Aborting.......', row=20)
            self.assertEqual(d.sysop.cell(20, 20)[1:], (12, 0, True))
            self.assert_error_banner(d)
            d.sysop.send(' ')
            self.assertEqual(d.wait_exit(), 3)  # the door could not go on
        self.assertRegex(self.vestra_err(),
                         r'^Vestra: ERROR #  53  in Line 0  ON \d\d-\d\d-\d{4} AT '
                         r'\d\d:\d\d:\d\d\r\n$')

    def test_no_configuration_file_named(self):
        # Sped up only so far that the screen is read before the exit.
        with self.start(faketime='@2026-03-05 09:30:00 x2') as d:
            d.sysop.wait_for('No Configuration file has been specified!', row=20)
            self.assertEqual(d.sysop.cursor()[0], 20)
            self.assert_error_banner(d)
            self.assertEqual(d.wait_exit(), 3)  # the door could not go on
        self.assertFalse(os.path.exists(os.path.join(self.dir, 'VESTRA.ERR')))

    def test_unknown_drop_file_name(self):
        self.write('norvx.cfg', ['C:\\BBS\\CHAIN.TXT', 'BBS', 'Sam', 'Sysop'])
        with self.start('norvx.cfg', faketime=FAST) as d:
            for text in CONFIG_ERROR:
                d.sysop.wait_for(text)
            self.assertEqual(d.wait_exit(), 3)  # the door could not go on
            self.assertGreaterEqual(d.sysop.bells, 1)

    def test_path_tokens_and_drive_letter_reach_the_drop_file(self):
        self.write('norvx.cfg', ['%PCBDRIVE%%PCBDIR%\\dorinfo1.def', 'BBS', 'Sam', 'Sysop'])
        os.mkdir(os.path.join(self.dir, 'pcb'))
        self.write('pcb/dorinfo1.def', ['BBS', 'SAM', 'SYSOP', 'COM0', '0 BAUD,N,8,1', '0',
                                        'Ann', 'Other', 'City', '1', '10', '30'])
        env = {'PCBDRIVE': 'C:', 'PCBDIR': '\\PCB', 'NORVX_DRIVE_C': self.dir}
        with self.start('norvx.cfg', faketime=FAST, env=env) as d:
            d.sysop.wait_for('Hello Ann, ANSI', row=2)
            d.sysop.send('x')
            self.assertEqual(d.wait_exit(), 0)

if __name__ == '__main__':
    unittest.main()
