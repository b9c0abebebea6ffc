"""The door's and the editor's command lines: help, version and usage
errors without a terminal; the host's /DROP: and /NODE: in a real session;
and an error report that names its cause where the sysop looks, never on
the caller's line."""

import os
import re
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from door_session import Door, Scratch, leave, norvx, to_menu  # noqa: E402
from harness import build_dir  # noqa: E402

ERR_LINE = r'^Vestra: ERROR #  53  in Line 30  ON \d\d-\d\d-\d{4} AT \d\d:\d\d:\d\d\r\n$'
FAST = '@2026-03-05 21:10:00 x20'


def parlex():
    return os.path.join(build_dir(), 'langedit', 'parlex')


def run(argv, cwd=None):
    # No terminal at all: standard input from /dev/null, output to pipes.
    return subprocess.run(argv, cwd=cwd, stdin=subprocess.DEVNULL, capture_output=True,
                          text=True, timeout=10)


class HelpAndVersion(unittest.TestCase):
    def test_answers_without_a_terminal(self):
        cases = [
            # program, words, exit status, text on stdout, text on stderr
            (norvx, ['--help'], 0, 'usage: norvx CONFIG', ''),
            (norvx, ['/?'], 0, '/DROP:path', ''),
            (norvx, ['NORVX.CFG', '-h'], 0, '--check', ''),
            (norvx, ['--version'], 0, 'norvx (Norvex) ', ''),
            (norvx, ['--bogus'], 2, '', 'unknown option --bogus'),
            (norvx, ['NORVX.CFG', '/XYZ'], 2, '', 'unknown option /XYZ'),
            (norvx, ['NORVX.CFG', '/NODE:../1'], 2, '', '/NODE: takes the node number'),
            (norvx, ['NORVX.CFG', '/DROP:'], 2, '', "/DROP: needs the drop file's path"),
            (norvx, ['--check'], 2, '', '--check needs the configuration file'),
            (parlex, ['--help'], 0, 'usage: parlex', ''),
            (parlex, ['--version'], 0, 'parlex (Norvex) ', ''),
            (parlex, ['--bogus'], 2, '', 'unknown option --bogus'),
        ]
        for program, words, status, out, err in cases:
            with self.subTest(words=words, program=program.__name__):
                done = run([program()] + words)
                self.assertEqual(done.returncode, status, done.stderr)
                self.assertIn(out, done.stdout)
                self.assertIn(err, done.stderr)
                if status == 2:
                    self.assertEqual(done.stdout, '')

    def test_the_door_keeps_its_dos_words(self):
        # The interrupt-line option and LOCAL are no usage errors.
        s = Scratch()
        self.addCleanup(s.remove)
        s.configure(sysop_level=0)
        d = Door([norvx(), 'NORVX.CFG', '/5', 'local'], cwd=s.dir, line='none')
        self.addCleanup(d.close)
        d.sysop.wait_for('to continue', row=23)


class HostOptions(unittest.TestCase):
    def setUp(self):
        self.s = Scratch()
        self.addCleanup(self.s.remove)

    def test_node_option_fills_the_node_token(self):
        self.s.caller(name='Node Two', drop='node2/DOOR.SYS')
        self.s.configure(drop='node%PCBNODE%/DOOR.SYS')
        d = Door([norvx(), 'NORVX.CFG', '/NODE:2'], cwd=self.s.dir, line='direct',
                 env={'PCBNODE': '7'})
        self.addCleanup(d.close)
        to_menu(d)
        self.assertEqual(leave(d), 0)
        self.assertIn('Node Two', self.s.read('NORVX.LOG'))

    def test_drop_option_overrides_line_one_and_is_never_read_as_local(self):
        # A path with "local" and "/fd" in it names a remote caller's file.
        drop = 'usr/local/fdoors/node1/DOOR.SYS'
        self.s.caller(name='Far Caller', drop=drop)
        self.s.configure(drop='nowhere/DOOR.SYS')
        os.utime(self.s.path(drop), (0, 0))
        d = Door([norvx(), 'NORVX.CFG', '/DROP:' + self.s.path(drop)], cwd=self.s.dir,
                 line='direct')
        self.addCleanup(d.close)
        to_menu(d)
        self.assertIn('Far Caller', d.sysop.text(24))
        self.assertEqual(leave(d), 0)
        # Written back where the option pointed.
        self.assertNotEqual(os.stat(self.s.path(drop)).st_mtime, 0)
        self.assertIn('Far Caller', self.s.read(drop))
        self.assertFalse(self.s.exists('nowhere'))


class ErrorsNameTheirCause(unittest.TestCase):
    def setUp(self):
        self.s = Scratch()
        self.addCleanup(self.s.remove)
        self.s.configure(drop='node9/DOOR.SYS')  # no such file

    def check_files(self):
        self.assertRegex(self.s.read('VESTRA.ERR'), ERR_LINE)
        log = self.s.read('NORVX.LOG')
        self.assertIn('error 53 (File not found) at location 30: reading the DOOR.SYS drop file '
                      + self.s.path('NODE9/DOOR.SYS') + ': No such file or directory', log)

    def test_on_the_sysops_terminal(self):
        d = Door([norvx(), 'NORVX.CFG'], cwd=self.s.dir, line='direct', faketime=FAST)
        self.addCleanup(d.close)
        self.assertEqual(d.wait_exit(), 3)  # the door could not go on
        self.check_files()
        # Standard error is the sysop's terminal here: the line follows the screen.
        self.assertIn(b'norvx: error 53 (File not found) at location 30', d.sysop.raw)
        self.assertEqual(d.caller.raw, b'')

    def test_never_on_the_callers_line(self):
        d = Door([norvx(), 'NORVX.CFG', '/FD'], cwd=self.s.dir, line='fossil', faketime=FAST)
        self.addCleanup(d.close)
        self.assertEqual(d.wait_exit(), 3)  # the door could not go on
        self.check_files()
        self.assertNotIn(b'error 53', d.caller.raw)

    def test_a_door32_handle_the_door_did_not_inherit(self):
        self.s.configure(drop='DOOR32.SYS')
        self.s.write('DOOR32.SYS', ['2', '-1', '38400', 'ENiGMA', '17', 'Ann Other', 'Annie',
                                    '20', '45', '1', '2'])
        d = Door([norvx(), 'NORVX.CFG'], cwd=self.s.dir, line='direct', faketime=FAST)
        self.addCleanup(d.close)
        self.assertEqual(d.wait_exit(), 3)  # the door could not go on
        self.assertIn("error 68 (Device unavailable): the caller's line: DOOR32.SYS gives the "
                      "handle -1, which is no line the door inherited (add /FD",
                      self.s.read('NORVX.LOG'))

    def test_log_off_keeps_the_log_out_of_it(self):
        self.s.configure(drop='node9/DOOR.SYS', log='N')
        d = Door([norvx(), 'NORVX.CFG'], cwd=self.s.dir, line='direct', faketime=FAST)
        self.addCleanup(d.close)
        self.assertEqual(d.wait_exit(), 3)  # the door could not go on
        self.assertRegex(self.s.read('VESTRA.ERR'), ERR_LINE)
        self.assertFalse(self.s.exists('NORVX.LOG'))
        self.assertTrue(re.search(rb'norvx: error 53 .*NODE9/DOOR\.SYS', d.sysop.raw))


if __name__ == '__main__':
    unittest.main()
