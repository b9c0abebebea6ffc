"""The door under hosts that write other text drop files than DOOR.SYS:
DORINFOx.DEF (the node from its name), GTUSER.BBS (port and node from the
configuration) and USERINFO.DAT (over the DOOR.SYS beside it)."""

import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from door_session import Scratch, command, door_sys_lines, enter_reminder, leave, to_menu  # noqa: E402,E501

FAKE = '@2026-03-05 21:10:00'


def dorinfo(port='COM1', speed='19200 BAUD,N,8,1'):
    return ['Night Owl BBS', 'SAM', 'SYSOP', port, speed, '0', 'JOHN', 'PUBLIC',
            'SPRINGFIELD, IL', '1', '10', '59', '-1']


class DorinfoSession(unittest.TestCase):
    def setUp(self):
        self.s = Scratch()
        self.addCleanup(self.s.remove)
        self.s.configure(drop='dorinfo2.def')

    def start(self):
        d = self.s.start(faketime=FAKE)
        self.addCleanup(d.close)
        return d

    def test_remote_caller_leaves_a_reminder_and_is_written_back(self):
        self.s.write('dorinfo2.def', dorinfo())
        d = self.start()
        d.sysop.wait_for('(19200) JOHN PUBLIC', row=24)
        self.assertEqual(d.sysop.text(24)[:2], '2 ')  # node 2, from the file name
        self.assertIn('Sec(0)=10', d.sysop.text(25))
        self.assertIn('(01-01-80)', d.sysop.text(25))
        to_menu(d)
        enter_reminder(d, '1', '3', '7', '2026', 'Dentist')
        self.assertEqual(leave(d), 0)
        self.assertIn(command('JOHN PUBLIC'), self.s.read('REMIND.DAT'))
        back = self.s.read('dorinfo2.def').split('\r\n')
        self.assertEqual(back[-1], '')
        self.assertEqual(back[:10], dorinfo()[:10])
        self.assertEqual(back[10], ' 10')
        self.assertIn(back[11], (' 59', ' 58'))
        self.assertEqual(back[12:], ['-1', ''])

    def test_com0_is_a_local_log_on(self):
        self.s.write('dorinfo2.def', dorinfo(port='COM0', speed='0 BAUD,N,8,1'))
        d = self.start()
        d.sysop.wait_for('(LOCAL) JOHN PUBLIC', row=24)
        d.sysop.wait_for('to continue', row=23)
        d.sysop.send('x')
        d.sysop.wait_for(') Change language', row=11)
        d.sysop.send('4')
        self.assertEqual(d.wait_exit(), 0)
        self.assertEqual(d.caller.raw, b'')  # the line was never opened
        back = self.s.read('dorinfo2.def').split('\r\n')
        self.assertEqual(back[3], 'COM0')
        self.assertEqual(len(back), 14)

    def test_missing_file_is_error_53_at_location_40(self):
        d = self.start()
        d.sysop.wait_for('Error reading System File!!', row=19)
        d.sysop.send(' ')
        d.sysop.wait_for('File not found  Aborting.......', row=20)
        d.sysop.send(' ')
        self.assertEqual(d.wait_exit(), 3)  # the door could not go on
        self.assertRegex(self.s.read('VESTRA.ERR'),
                         r'^Vestra: ERROR #  53  in Line 40  ON 03-05-2026 AT 21:1\d:\d\d\r\n$')


class OtherHosts(unittest.TestCase):
    def setUp(self):
        self.s = Scratch()
        self.addCleanup(self.s.remove)

    def test_gtuser_takes_port_and_node_from_the_configuration(self):
        items = ['1', '4', 'MAIN', 'ENGLISH', 'U', '100', 'Y', 'N']
        self.s.configure(drop='GTUSER.BBS', items=items)
        line = 'A JOHN SMITH X 38400,19200 ANSI  03-01-26 60 90 21:00'
        self.s.write('GTUSER.BBS', [line])
        d = self.s.start(faketime=FAKE)
        self.addCleanup(d.close)
        d.sysop.wait_for('(19200) JOHN SMITH', row=24)
        self.assertEqual(d.sysop.text(24)[:2], '4 ')
        self.assertIn('Sec(0)=52', d.sysop.text(25))
        self.assertRegex(d.sysop.text(25), r' 50 +\d\d:\d\d *$')  # 60 less the 10 since 21:00
        to_menu(d)
        self.assertEqual(leave(d), 0)
        self.assertEqual(self.s.read('GTUSER.BBS'), line + '\r\n')  # read only

    def test_userinfo_is_written_back_and_door_sys_left_alone(self):
        self.s.configure(drop='USERINFO.DAT')
        self.s.caller('Pat Caller', 10)
        before = self.s.read('DOOR.SYS')
        info = ['JANE DOE', '19200', 'l3', 'l4', 'Y', '21:05', 'l7', '30', 'l9', '10', '11',
                'l12', '13', 'l14', 'JD', 'N', '17', '18', '02/14/96']
        self.s.write('USERINFO.DAT', info)
        d = self.s.start(faketime=FAKE)
        self.addCleanup(d.close)
        d.sysop.wait_for('(19200E) JANE DOE', row=24)
        to_menu(d)
        self.assertEqual(leave(d), 0)
        back = self.s.read('USERINFO.DAT').split('\r\n')
        self.assertEqual(len(back), 20)
        self.assertEqual(back[:7], info[:7])
        self.assertIn(back[7], ('30', '29'))
        self.assertEqual(back[8:19], info[8:])
        self.assertEqual(self.s.read('DOOR.SYS'), before)


if __name__ == '__main__':
    unittest.main()
