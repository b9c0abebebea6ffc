"""The Debian package, built by CPack from the build tree as a sysop builds
it: it holds what `cmake --install` puts under /usr, every program answers
--version from it with the package's version, the installed README's links
lead to installed files, and dpkg installs it into a scratch root and
removes it again without a trace."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from harness import build_dir  # noqa: E402
from test_version import package_version  # noqa: E402

PROGRAMS = ('norvx', 'norvxmsg', 'parlex', 'msgform')
LINK = re.compile(r'\]\(([^)#\s]+)(?:#[^)]*)?\)')


def files_under(top):
    found = set()
    for folder, _, files in os.walk(top):
        for name in files:
            found.add(os.path.relpath(os.path.join(folder, name), top))
    return found


def dpkg(*args):
    return subprocess.run(['dpkg'] + list(args), capture_output=True, text=True, timeout=120)


class Package(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix='norvx-package-')
        subprocess.run(['cpack', '--config', os.path.join(build_dir(), 'CPackConfig.cmake'),
                        '-B', cls.scratch], check=True, capture_output=True, timeout=300)
        debs = [f for f in os.listdir(cls.scratch) if f.endswith('.deb')]
        assert len(debs) == 1, debs
        cls.deb = os.path.join(cls.scratch, debs[0])
        cls.root = os.path.join(cls.scratch, 'root')
        subprocess.run(['dpkg-deb', '-x', cls.deb, cls.root], check=True, timeout=60)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def field(self, name):
        return subprocess.run(['dpkg-deb', '-f', self.deb, name], capture_output=True,
                              text=True, check=True).stdout.strip()

    def test_named_and_numbered_as_the_build(self):
        self.assertEqual(self.field('Package'), 'norvex')
        self.assertEqual(self.field('Version'), package_version())
        self.assertEqual(os.path.basename(self.deb),
                         'norvex_%s_%s.deb' % (package_version(), self.field('Architecture')))
        self.assertIn('libsqlite3-0', self.field('Depends'))

    def test_holds_what_cmake_install_puts_under_usr(self):
        prefix = os.path.join(self.scratch, 'cmake-install')
        # Staged with DESTDIR, as a packager does: the uninstall list of
        # the build directory stays another test's.
        subprocess.run(['cmake', '--install', build_dir(), '--prefix', '/usr'],
                       check=True, capture_output=True, timeout=120,
                       env=dict(os.environ, DESTDIR=prefix))
        self.assertEqual(files_under(self.root), files_under(prefix))
        with open(os.path.join(self.root, 'usr/share/norvex/systemd/norvxmsg.service')) as f:
            self.assertIn('ExecStart=/usr/bin/norvxmsg\n', f.read())

    def test_every_program_answers_from_the_package(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                done = subprocess.run([os.path.join(self.root, 'usr/bin', program), '--version'],
                                      capture_output=True, text=True, timeout=10,
                                      stdin=subprocess.DEVNULL, env={'PATH': '/usr/bin:/bin'})
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertTrue(done.stdout.startswith('%s (Norvex) %s' % (program,
                                                                          package_version())),
                                done.stdout)

    def test_the_packaged_msgform_finds_its_database_writer(self):
        # Not in /usr/bin: msgform runs it from where the package puts it.
        self.assertFalse(os.path.exists(os.path.join(self.root, 'usr/bin/msgform-enigma')))
        bindir = os.path.join(self.root, 'usr/bin')
        oputil = os.path.join(self.scratch, 'oputil.js')
        open(oputil, 'w').close()
        with open(os.path.join(self.scratch, 'MSGFORM.CFG'), 'w') as f:
            f.write('ENIGMA = enigma:general\nenigma.oputil = %s\nenigma.node = sh\n'
                    'enigma.database = /nowhere/message.sqlite3\n' % oputil)
        done = subprocess.run([os.path.join(bindir, 'msgform'), '--check'], cwd=self.scratch,
                              capture_output=True, text=True, timeout=30,
                              env={'PATH': '/usr/bin:/bin'})
        # The writer answered: the database is missing, not the writer.
        self.assertIn('/nowhere/message.sqlite3', done.stdout)
        self.assertNotIn('msgform-enigma', done.stdout)

    def test_the_installed_documents_link_to_installed_files(self):
        doc = os.path.join(self.root, 'usr/share/doc/norvex')
        pages = [os.path.join(doc, 'README.md')] + \
            [os.path.join(doc, 'docs', n) for n in os.listdir(os.path.join(doc, 'docs'))
             if n.endswith('.md')]
        checked = 0
        for page in pages:
            with open(page, encoding='utf-8') as f:
                targets = [t for t in LINK.findall(f.read()) if '://' not in t]
            for target in targets:
                checked += 1
                path = os.path.normpath(os.path.join(os.path.dirname(page), target))
                self.assertTrue(os.path.exists(path), '%s: %s' % (os.path.relpath(page, doc), target))
        self.assertGreaterEqual(checked, 7)  # the README's pictures and its link to docs/

    def test_dpkg_installs_it_into_a_root_and_removes_it(self):
        root = os.path.join(self.scratch, 'dpkg-root')
        admin = os.path.join(root, 'var/lib/dpkg')
        for folder in ('info', 'updates', 'triggers'):
            os.makedirs(os.path.join(admin, folder))
        for name in ('status', 'available'):
            open(os.path.join(admin, name), 'w').close()
        # The scratch root has no libc package: its dependencies are not there.
        force = ['--root=' + root, '--force-not-root', '--force-script-chrootless',
                 '--force-depends']
        done = dpkg(*force, '-i', self.deb)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertTrue(os.access(os.path.join(root, 'usr/bin/norvx'), os.X_OK))
        self.assertIn('install ok installed', dpkg('--root=' + root, '-s', 'norvex').stdout)
        done = dpkg(*force, '-r', 'norvex')
        self.assertEqual(done.returncode, 0, done.stderr)
        left = {f for f in files_under(root) if not f.startswith('var/lib/dpkg/')}
        self.assertEqual(left, set())
        self.assertFalse(os.path.exists(os.path.join(root, 'usr/share/norvex')))


if __name__ == '__main__':
    unittest.main()
