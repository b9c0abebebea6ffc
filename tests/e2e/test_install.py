"""cmake --install into a scratch prefix: the programs, the compiled
languages, the sample configuration and the manual pages land in the usual
places, and a door directory set up from the installed files alone runs
a local session."""

import glob
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from harness import Door, build_dir  # noqa: E402


class Install(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.prefix = tempfile.mkdtemp(prefix='norvx-install-')
        subprocess.run(['cmake', '--install', build_dir(), '--prefix', cls.prefix],
                       check=True, stdout=subprocess.DEVNULL)
        cls.share = os.path.join(cls.prefix, 'share', 'norvex')

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.prefix, ignore_errors=True)

    def test_files_in_the_usual_places(self):
        for program in ('norvx', 'norvxmsg', 'parlex'):
            path = os.path.join(self.prefix, 'bin', program)
            self.assertTrue(os.access(path, os.X_OK), path)
        self.assertFalse(os.path.exists(os.path.join(self.prefix, 'bin', 'lngc')))
        for name in ('ENGLISH', 'GERMAN', 'SYSOP'):
            for ext in ('.cpl', '.idx', '.lng'):
                self.assertTrue(os.path.isfile(os.path.join(self.share, 'languages', name + ext)))
        for name in ('NORVX.CFG', 'GOODUSER.TXT', 'systemd/norvxmsg.service',
                     'systemd/norvxmsg.timer'):
            self.assertTrue(os.path.isfile(os.path.join(self.share, name)), name)
        self.assertTrue(os.path.isfile(os.path.join(self.prefix, 'share', 'doc', 'norvex',
                                                    'README.md')))

    def test_a_manual_page_for_each_program(self):
        pages = sorted(os.path.basename(p) for p in
                       glob.glob(os.path.join(self.prefix, 'share', 'man', 'man1', '*.1')))
        self.assertEqual(pages, ['msgform.1', 'norvx.1', 'norvxmsg.1', 'parlex.1'])
        for page in pages:
            path = os.path.join(self.prefix, 'share', 'man', 'man1', page)
            done = subprocess.run(['groff', '-man', '-Tutf8', '-ww', '-z', path],
                                  capture_output=True, text=True)
            self.assertEqual((done.returncode, done.stderr), (0, ''), page)

    def test_demo_from_the_installed_files(self):
        door = tempfile.mkdtemp(prefix='norvx-installed-door-')
        try:
            for f in glob.glob(os.path.join(self.share, 'languages', '*')) + \
                    [os.path.join(self.share, 'NORVX.CFG'), os.path.join(self.share, 'GOODUSER.TXT')]:
                shutil.copy(f, door)
            with Door([os.path.join(self.prefix, 'bin', 'norvx'), 'NORVX.CFG', 'LOCAL'],
                      cwd=door, line='none', faketime='@2026-03-05 21:10:00 x20') as d:
                d.sysop.wait_for('to continue', row=23)
                d.sysop.send('x')
                d.sysop.wait_for(') Change language', row=11)
                d.sysop.send('4')  # the local sysop is below the sample's level 100
                self.assertEqual(d.wait_exit(), 0)
                d.sysop.wait_until(lambda: d.sysop.was_shown('Returning you to DOS'))
        finally:
            shutil.rmtree(door, ignore_errors=True)


if __name__ == '__main__':
    unittest.main()
