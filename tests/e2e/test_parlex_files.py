"""The files PARLEX makes: one session's work file lng.ind at a time, gone
on every way out, and a save whose temporary touches no other file."""

import os
import signal
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from faults import strace_argv  # noqa: E402
from harness import Door  # noqa: E402
from parlex_session import ParlexTest, entry, parlex  # noqa: E402

IN_USE = 'The work file lng.ind is in use by another PARLEX session... program halted !'


class WorkFile(ParlexTest):
    def test_second_session_in_the_directory_is_refused(self):
        self.write('A.lng', [entry(1, 'Alpha', 10), entry(2, 'Two', 10)])
        self.write('B.lng', [entry(1, 'Bravo', 10), entry(2, 'o', 10)])
        with self.start('A.lng') as first:
            self.wait_editing(first)
            held = self.read('lng.ind')
            with self.start('B.lng') as second:
                self.assertEqual(second.wait_exit(), 2)
                second.sysop.wait_for(IN_USE, row=5)
            self.assertEqual(self.read('lng.ind'), held)
            self.assertEqual(self.save(first, 'Apple'), 0)
        self.assertEqual(self.read('A.lng'),
                         b'1---: "Apple",10\r\n2---: "Two",10\r\n')
        self.assertEqual(self.read('A.cpl'), b'\x05Apple\x03Two')
        self.assertFalse(self.exists('lng.ind'))
        # Once the first has ended the directory is free again.
        with self.start('B.lng') as d:
            self.wait_editing(d)
            self.assertEqual(self.save(d, 'Beta'), 0)
        self.assertEqual(self.read('B.cpl'), b'\x05Betao\x01o')

    def test_gone_after_a_hang_up_or_a_signal(self):
        self.write('T.lng', [entry(1, 'Yes', 10)])
        for way_out in ('hang-up', signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            with self.subTest(way_out=way_out):
                with self.start('T.lng') as d:
                    self.wait_editing(d)
                    self.assertTrue(self.exists('lng.ind'))
                    if way_out == 'hang-up':
                        self.hang_up(d)
                    else:
                        os.killpg(d.pid, way_out)
                    d.wait_exit()
                self.assertFalse(self.exists('lng.ind'))
                self.assertEqual(sorted(os.listdir(self.dir)), ['T.lng'])

    def test_left_over_work_file_is_replaced(self):
        self.write('T.lng', [entry(1, 'Yes', 10), entry(2, 'No', 10)])
        self.write('lng.ind', ['left over by a killed session'])
        with self.start('T.lng') as d:
            self.wait_editing_row(d, 'L1    Yes')
            self.assertEqual(len(self.read('lng.ind')), 2 * 258)
            self.assertEqual(self.save(d, 'Oui'), 0)
        self.assertFalse(self.exists('lng.ind'))

    def test_planted_link_is_never_followed(self):
        self.write('T.lng', [entry(1, 'Yes', 10)])
        self.write('victim', ['precious'])
        os.symlink(self.path('victim'), self.path('lng.ind'))
        with self.start('T.lng') as d:
            self.assertEqual(d.wait_exit(), 2)
            self.wait_halted(d, 'Too many levels of symbolic links')
        self.assertEqual(self.read('victim'), b'precious\r\n')
        self.assertTrue(os.path.islink(self.path('lng.ind')))

    def test_a_failing_lock_or_status_says_its_own_cause(self):
        """Neither a lock the file system refuses nor a status call that
        fails is another session's work file or a directory."""
        self.write('T.lng', [entry(1, 'Yes', 10)])
        for inject, cause, left_over in (('flock:error=ENOLCK', 'No locks available', False),
                                         ('flock:error=ENOLCK', 'No locks available', True),
                                         ('fstat,newfstatat:error=EIO:when=1',
                                          'Input/output error', True)):
            with self.subTest(inject=inject, left_over=left_over):
                if left_over:
                    self.write('lng.ind', ['left over by a killed session'])
                argv = strace_argv([parlex(), 'T.lng'], self.dir, ['lng.ind'], inject,
                                   follow=False)
                with Door(argv, cwd=self.dir, line='none') as d:
                    self.assertEqual(d.wait_exit(), 2)
                    self.wait_halted(d, cause)
                    self.assertNotIn(IN_USE, '\n'.join(d.sysop.lines()))
                # A work file it made but could not lock is not left behind.
                self.assertEqual(self.exists('lng.ind'), left_over)
                if left_over:
                    os.unlink(self.path('lng.ind'))

    def wait_halted(self, d, cause):
        halted = 'Unable to write the work file lng.ind (%s)... program halted !' % cause
        d.sysop.wait_until(lambda: halted in ''.join(d.sysop.lines()[4:6]).replace('  ', ''),
                           what=halted)

    def hang_up(self, d):
        """The sysop's terminal goes away, as when his connection drops."""
        side = d.sysop
        d._stop_reading(side)
        os.close(side.master)
        os.close(side.slave)
        side.master = side.slave = None


class SaveTemporary(ParlexTest):
    def test_save_touches_no_other_file(self):
        other = [entry(1, 'Another language', 20)]
        self.write('NEW.LNG', other)
        self.write('new.lng', other)
        self.write('victim', ['precious'])
        os.symlink(self.path('victim'), self.path('T.lng.new'))
        self.write('T.lng.NEW', ["the sysop's own"])
        self.write('T.lng', [entry(1, 'Yes', 10), entry(2, 'No', 10)])
        os.chmod(self.path('T.lng'), 0o664)
        with self.start('T.lng') as d:
            self.wait_editing(d)
            WorkFile.save(self, d, 'Oui')
        self.assertEqual(self.read('T.lng'), b'1---: "Oui",10\r\n2---: "No",10\r\n')
        for name in ('NEW.LNG', 'new.lng'):
            self.assertEqual(self.read(name), b'1---: "Another language",20\r\n')
        self.assertEqual(self.read('victim'), b'precious\r\n')
        self.assertEqual(self.read('T.lng.NEW'), b"the sysop's own\r\n")
        self.assertTrue(os.path.islink(self.path('T.lng.new')))
        self.assertEqual(os.stat(self.path('T.lng')).st_mode & 0o7777, 0o664)
        self.assertEqual(sorted(os.listdir(self.dir)),
                         ['NEW.LNG', 'T.cpl', 'T.idx', 'T.lng', 'T.lng.NEW', 'T.lng.new',
                          'new.lng', 'victim'])


if __name__ == '__main__':
    unittest.main()
