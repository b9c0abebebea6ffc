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
        for name in ('NORVX.CFG', 'GOODUSER.TXT', 'samples/DOOR.SYS', 'samples/DOOR32.SYS',
                     'systemd/norvxmsg.service',
                     'systemd/norvxmsg.timer', 'systemd/norvxmsg-site.conf'):
            self.assertTrue(os.path.isfile(os.path.join(self.share, name)), name)
        self.assertTrue(os.path.isfile(os.path.join(self.prefix, 'share', 'doc', 'norvex',
                                                    'README.md')))

    def test_the_installed_pcboard_sample_names_its_installed_user_file(self):
        samples = os.path.join(self.share, 'samples', 'pcboard')
        with open(os.path.join(samples, 'PCBOARD.DAT'), 'rb') as f:
            lines = f.read().split(b'\r\n')
        self.assertEqual(lines[28].decode(), os.path.join(samples, 'USERS'))
        door = tempfile.mkdtemp(prefix='norvx-installed-check-')
        self.addCleanup(shutil.rmtree, door, True)
        for f in glob.glob(os.path.join(self.share, 'languages', '*')) + \
                [os.path.join(self.share, 'NORVX.CFG')]:
            shutil.copy(f, door)
        done = subprocess.run([os.path.join(self.prefix, 'bin', 'norvx'), '--check', 'NORVX.CFG',
                               '/DROP:' + os.path.join(samples, 'PCBOARD.SYS')], cwd=door,
                              capture_output=True, text=True, env={'PATH': '/usr/bin:/bin'})
        self.assertEqual(done.returncode, 0, done.stdout)
        self.assertIn('caller SAMPLE CALLER, level 10', done.stdout)

    def test_manual_pages_for_the_programs_and_the_files(self):
        man = os.path.join(self.prefix, 'share', 'man')
        pages = sorted(os.path.relpath(p, man) for p in glob.glob(os.path.join(man, 'man*', '*')))
        self.assertEqual(pages, ['man1/msgform.1', 'man1/norvx.1', 'man1/norvxmsg.1',
                                 'man1/parlex.1', 'man5/norvex-lng.5', 'man5/norvx.cfg.5'])
        for page in pages:
            path = os.path.join(man, page)
            done = subprocess.run(['groff', '-man', '-Tutf8', '-ww', '-z', path],
                                  capture_output=True, text=True)
            self.assertEqual((done.returncode, done.stderr), (0, ''), page)
            with open(path) as f:
                text = f.read()
            if page.startswith('man1/'):
                self.assertIn('.SH EXAMPLES', text, page)

    def test_sample_configuration_is_dos_text(self):
        with open(os.path.join(self.share, 'NORVX.CFG'), 'rb') as f:
            data = f.read()
        self.assertEqual(data.count(b'\n'), data.count(b'\r\n'))
        self.assertTrue(data.endswith(b'\r\n'))

    def test_units_name_this_prefix_and_verify(self):
        units = os.path.join(self.share, 'systemd')
        with open(os.path.join(units, 'norvxmsg.service')) as f:
            service = f.read()
        bindir = os.path.join(self.prefix, 'bin')
        self.assertIn('ExecStart=%s/norvxmsg\n' % bindir, service)
        self.assertIn('Environment=PATH=%s:' % bindir, service)
        self.assertIn('Environment=MSGFORM_BASEDIR=', service)
        self.assertIn('TimeoutStartSec=1h\n', service)
        self.assertNotRegex(service, r'(?m)^User=')
        analyze = shutil.which('systemd-analyze')
        if analyze is None:
            self.skipTest('systemd-analyze is not installed')
        done = subprocess.run([analyze, 'verify', os.path.join(units, 'norvxmsg.service'),
                               os.path.join(units, 'norvxmsg.timer')],
                              capture_output=True, text=True)
        self.assertEqual((done.returncode, done.stderr), (0, ''))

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
                d.sysop.send('4')  # the local sysop (level 0) is below the sample's level 90
                self.assertEqual(d.wait_exit(), 0)
                d.sysop.wait_until(lambda: d.sysop.was_shown('Returning you to DOS'))
        finally:
            shutil.rmtree(door, ignore_errors=True)

    def test_uninstall_removes_what_the_install_put_down(self):
        prefix = tempfile.mkdtemp(prefix='norvx-uninstall-')
        self.addCleanup(shutil.rmtree, prefix, True)
        subprocess.run(['cmake', '--install', build_dir(), '--prefix', prefix],
                       check=True, stdout=subprocess.DEVNULL)
        kept = os.path.join(prefix, 'share', 'norvex', 'languages', 'MINE.lng')
        with open(kept, 'w') as f:
            f.write('a language of the sysop\n')
        # A package built meanwhile does not make the uninstall reach for /usr.
        staging = tempfile.mkdtemp(prefix='norvx-uninstall-package-')
        self.addCleanup(shutil.rmtree, staging, True)
        subprocess.run(['cpack', '--config', os.path.join(build_dir(), 'CPackConfig.cmake'),
                        '-B', staging], check=True, capture_output=True)
        done = subprocess.run(['cmake', '--build', build_dir(), '--target', 'uninstall'],
                              capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertNotIn('/usr/', done.stdout)
        left = sorted(os.path.relpath(os.path.join(d, f), prefix)
                      for d, _, files in os.walk(prefix) for f in files)
        self.assertEqual(left, ['share/norvex/languages/MINE.lng'])
        self.assertFalse(os.path.exists(os.path.join(prefix, 'share', 'doc', 'norvex')))
        self.assertFalse(os.path.exists(os.path.join(prefix, 'share', 'norvex', 'systemd')))


if __name__ == '__main__':
    unittest.main()
