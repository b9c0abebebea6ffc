"""A remote session from start-up to CloseDoor, started from a DOOR.SYS, on a
serial device and on standard input/output."""

import os
import shutil
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from harness import Door, prog  # noqa: E402

PASSWORD = 'Sw0rdf1sh'
FAST = '@2026-03-05 21:10:00 x20'


def door_sys(name='Ann Other', minutes=45):
    lines = [''] * 52
    lines[0] = 'COM1:'
    lines[1] = '38400'
    lines[2] = '8'
    lines[3] = '2'
    lines[4] = '38400'
    lines[5] = 'Y'
    lines[9] = name
    lines[10] = 'Springfield'
    lines[13] = PASSWORD
    lines[14] = '20'
    lines[15] = '7'
    lines[16] = '03/01/26'
    lines[18] = str(minutes)
    lines[19] = 'GR'
    lines[43] = '21:00'  # log-on time: ten minutes before FAST
    return lines


class RemoteSession(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix='norvx-e2e-session-')
        self.write('DOOR.SYS', door_sys())
        self.write('norvx.cfg', [os.path.join(self.dir, 'door.sys'), ' Night Owl ',
                                 'Sam', 'Sysop', 'MAIN', 'ENGLISH'])

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def write(self, name, lines):
        with open(os.path.join(self.dir, name), 'wb') as f:
            f.write(''.join(line + '\r\n' for line in lines).encode('cp437'))

    def door_sys_back(self):
        with open(os.path.join(self.dir, 'DOOR.SYS'), 'rb') as f:
            return f.read().decode('cp437').split('\r\n')

    def start(self, line='direct', args=(), **kw):
        argv = [prog('session_demo'), 'norvx.cfg'] + list(args)
        if line == 'fossil':
            argv.append('/FD')
        return Door(argv, cwd=self.dir, line=line, **kw)

    def assert_no_password(self, d):
        self.assertNotIn(PASSWORD.encode(), d.caller.raw)
        self.assertNotIn(PASSWORD.encode(), d.sysop.raw)

    def goodbye_on_both_lines(self, line):
        with self.start(line) as d:
            d.caller.wait_for('Hello Ann, ANSI', row=2)
            d.caller.wait_for('Items: MAIN,ENGLISH', row=3)
            # The status line is the sysop's alone.
            d.sysop.wait_for('Ann Other', row=24)
            self.assertNotIn('Ann Other', '\n'.join(d.caller.lines()))
            d.caller.send('x')
            self.assertEqual(d.wait_exit(), 0)
            row, col = d.caller.wait_for('Thank you for using Session Demo')
            self.assertEqual(col, (80 - len('Thank you for using Session Demo')) // 2)
            title = d.caller.cell(row, col + len('Thank you for using '))
            self.assertEqual((title.fg, d.caller.cell(row, col).fg), (12, 14))
            row2, _ = d.caller.wait_for('Please wait while Night Owl reloads.')
            self.assertEqual(row2, row + 2)
            self.assert_no_password(d)
        back = self.door_sys_back()
        self.assertEqual(back[0], 'COM1:')
        self.assertEqual(back[13], PASSWORD)
        self.assertIn(back[18], ('45', '44'))

    def test_serial_device_session_says_goodbye_and_writes_door_sys_back(self):
        self.goodbye_on_both_lines('direct')

    def test_standard_io_session_says_goodbye_and_writes_door_sys_back(self):
        self.goodbye_on_both_lines('fossil')

    def test_only_the_exact_speed_text_local_is_a_local_session(self):
        lines = door_sys()
        lines[1] = 'Local'
        self.write('DOOR.SYS', lines)
        with self.start('direct') as d:
            d.caller.wait_for('Hello Ann, ANSI', row=2)
            d.caller.send('n')
            self.assertEqual(d.wait_exit(), 0)

    def test_linux_host_drop_file_with_unlimited_values(self):
        # LF line ends, 20 lines, the last without an end, "unlimited" numbers.
        lines = door_sys()[:20]
        for n in (15, 16, 19):
            lines[n - 1] = '4294967295'
        with open(os.path.join(self.dir, 'DOOR.SYS'), 'wb') as f:
            f.write('\n'.join(lines).encode('cp437'))
        with self.start('fossil', faketime=FAST) as d:
            d.caller.wait_for('Hello Ann, ANSI', row=2)
            d.sysop.wait_for('Ann Other', row=24)
            d.caller.send('x')
            self.assertEqual(d.wait_exit(), 0)
            d.caller.wait_for('Thank you for using Session Demo')
        back = self.door_sys_back()
        self.assertEqual(len(back), 33)  # 32 lines, each with its CR LF
        self.assertEqual(back[:18], lines[:18])
        self.assertIn(back[18], ('32767', '32766'))

    def test_log_off_hangs_up_and_exits_62(self):
        with self.start('direct', faketime=FAST) as d:
            d.caller.wait_for('Hello Ann', row=2)
            d.caller.send('g')
            self.assertEqual(d.wait_exit(timeout=20), 62)
            row, _ = d.caller.wait_for('Minutes Used: 1')
            self.assertRegex(d.caller.text(row), r'^Minutes Used: 1[01] *$')
            d.caller.wait_for('Thanks for calling, Ann!')
            raw = d.caller.raw
            self.assertTrue(raw.endswith(b'ATH1\r\n'), raw[-40:])
            # No goodbye lines with "G".
            self.assertNotIn(b'Thank you for using', raw)
        self.assertIn(self.door_sys_back()[18], ('45', '44'))

    def test_carrier_loss_still_writes_door_sys_back(self):
        for line in ('direct', 'fossil'):
            with self.subTest(line=line):
                self.write('DOOR.SYS', door_sys(minutes=30))
                with self.start(line, faketime=FAST) as d:
                    d.caller.wait_for('Press a key', row=4)
                    d.hangup()
                    self.assertEqual(d.wait_exit(), 0)
                    d.sysop.wait_for('Carrier lost ...')
                back = self.door_sys_back()
                self.assertEqual(back[9], 'Ann Other')
                self.assertIn(back[18], ('30', '29'))

    def test_plain_terminal_goodbye_is_padded_with_blanks(self):
        with self.start('direct', faketime=FAST, answer_dsr=False) as d:
            d.caller.wait_for('Hello Ann, plain')
            d.caller.send('x')
            self.assertEqual(d.wait_exit(timeout=20), 0)
            d.caller.wait_for('Thank you for using Session Demo')
            raw = d.caller.raw.decode('cp437')
            # "Thank YOU FOR USING Session Demo" is 32: (80 - 32) / 2 = 24 blanks.
            self.assertIn('\r\n' + ' ' * 24 + 'Thank you for using Session Demo\r\n', raw)
            # "PLEASE WAIT WHILE Night Owl RELOADS." is 36: 22 blanks.
            self.assertIn('\r\n' + ' ' * 22 + 'Please wait while Night Owl reloads. ', raw)
            self.assertNotIn('\x1b[', raw.split('Hello Ann')[1])

    def test_late_answer_is_seen_by_the_second_request(self):
        # Real time: the harness counts the delay in real seconds.
        with self.start('direct', answer_dsr=3) as d:
            d.caller.wait_for('Hello Ann, ANSI', timeout=10)
            self.assertEqual(d.caller.raw.count(b'\x1b[6n'), 2)
            d.caller.send('n')
            self.assertEqual(d.wait_exit(), 0)
            self.assertNotIn(b'Thank you', d.caller.raw)

    def test_answer_that_trickles_in_is_not_taken_for_keys(self):
        # A slow line: the rest of the answer comes well after its "[".
        with self.start('direct', answer_dsr=False) as d:
            d.caller.wait_raw(b'\x1b[6n')
            d.caller.send(b'\x1b[')
            time.sleep(0.3)
            d.caller.send(b'25;1R')
            d.caller.wait_for('Hello Ann, ANSI', row=2)
            d.caller.wait_for('Press a key', row=4)
            time.sleep(0.3)
            self.assertTrue(d.running())
            d.caller.send('n')
            self.assertEqual(d.wait_exit(), 0)
            self.assertEqual(d.caller.raw.count(b'\x1b[6n'), 1)
            self.assertNotIn(b'Thank you', d.caller.raw)

    def test_error_report_goes_to_vestra_err_without_the_password(self):
        with self.start('direct') as d:
            d.caller.wait_for('Press a key', row=4)
            d.caller.send('e')
            d.sysop.wait_for('Disk Full  Aborting.......', row=20)
            d.sysop.send(' ')
            self.assertEqual(d.wait_exit(), 3)  # the door could not go on
            self.assert_no_password(d)
        with open(os.path.join(self.dir, 'VESTRA.ERR'), 'rb') as f:
            text = f.read().decode('cp437')
        self.assertRegex(text, r'^Vestra: ERROR #  61  in Line 0  ON \d\d-\d\d-\d{4} AT '
                               r'\d\d:\d\d:\d\d\r\n$')
        self.assertNotIn(PASSWORD, text)

    def test_unopenable_serial_device_is_device_unavailable(self):
        with self.start('direct', env={'NORVX_COM1': os.path.join(self.dir, 'no-such-tty')}) as d:
            d.sysop.wait_for('Device unavailable  Aborting.......', row=20)
            d.sysop.send(' ')
            self.assertEqual(d.wait_exit(), 3)  # the door could not go on
        with open(os.path.join(self.dir, 'VESTRA.ERR'), 'rb') as f:
            self.assertIn(b'ERROR #  68  in Line 0 ', f.read())

    def test_fossil_line_that_does_not_open(self):
        # Standard input not readable: the line cannot be opened.
        script = 'exec "$0" norvx.cfg /FD 0>/dev/null'
        # The 5-second pause sped up only so far that row 10 is still seen
        # before the exit.
        with Door(['/bin/sh', '-c', script, prog('session_demo')], cwd=self.dir,
                  line='fossil', faketime='@2026-03-05 21:10:00 x4') as d:
            _, col = d.sysop.wait_for('Fossil driver not initialized!', row=10)
            self.assertEqual(col, (80 - len('Fossil driver not initialized!')) // 2)
            self.assertEqual(d.wait_exit(timeout=20), 0)
            d.sysop.wait_for('Thank you for using Session Demo')
            self.assertEqual(d.caller.raw, b'')
        self.assertEqual(self.door_sys_back()[9], 'Ann Other')


if __name__ == '__main__':
    unittest.main()
