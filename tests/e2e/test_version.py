"""One version for the whole package: every program's --version and the
stamp msgform puts on a JAM message lead with the version of the build
(project(VERSION) of the top CMakeLists.txt); the door's and the editor's
own historic numbers follow."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from harness import build_dir  # noqa: E402
from msgform_jam import REPO, read_base  # noqa: E402

PROGRAMS = {'norvx': 'door/norvx', 'norvxmsg': 'poster/norvxmsg',
            'parlex': 'langedit/parlex', 'msgform': 'msgform/msgform'}


def package_version():
    with open(os.path.join(REPO, 'CMakeLists.txt')) as f:
        return re.search(r'project\(Norvex VERSION (\S+)', f.read()).group(1)


def version_line(program):
    done = subprocess.run([program, '--version'], stdin=subprocess.DEVNULL,
                          capture_output=True, text=True, timeout=10)
    assert done.returncode == 0 and done.stderr == '', done
    return done.stdout


class OneVersion(unittest.TestCase):
    def test_every_program_leads_with_the_package_version(self):
        version = package_version()
        self.assertRegex(version, r'^\d+\.\d+\.\d+$')
        expected = {'norvx': ' (door v1.1)', 'parlex': ' (Parlex v1.01)',
                    'norvxmsg': '', 'msgform': ''}
        for name, path in PROGRAMS.items():
            with self.subTest(program=name):
                self.assertEqual(version_line(os.path.join(build_dir(), path)),
                                 '%s (Norvex) %s%s\n' % (name, version, expected[name]))

    def test_the_manual_pages_name_it(self):
        pages = sorted(os.listdir(os.path.join(REPO, 'man')))
        self.assertEqual(len(pages), 6)
        for page in pages:
            with open(os.path.join(REPO, 'man', page)) as f:
                heading = re.search(r'(?m)^\.TH .*"Norvex (\d[^"]*)"', f.read())
            self.assertEqual(heading.group(1), package_version(), page)

    def test_a_jam_message_is_stamped_with_it(self):
        scratch = tempfile.mkdtemp(prefix='norvx-version-')
        self.addCleanup(shutil.rmtree, scratch, True)
        with open(os.path.join(scratch, 'reminder.out'), 'wb') as f:
            f.write(b'Pay the rent\r\n')
        done = subprocess.run([os.path.join(build_dir(), 'msgform', 'msgform'),
                               '/LTR:reminder.out', '/MSG:MAIN', '/TO:ALL'],
                              cwd=scratch, capture_output=True, timeout=30,
                              env={'PATH': '/usr/bin:/bin'})
        self.assertEqual(done.returncode, 0, done.stderr)
        message, = read_base(os.path.join(scratch, 'MAIN'))['messages']
        self.assertEqual(message['pid'], 'Norvex msgform ' + package_version())


if __name__ == '__main__':
    unittest.main()
