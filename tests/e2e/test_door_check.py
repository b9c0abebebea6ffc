"""norvx --check: run as a sysop runs it (no terminal, a cron job's bare
environment), it reports one line per step, exits 0 only when the door
would run, and leaves every file of the door's directory as it was."""

import glob
import os
import pwd
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from door_session import Door, Scratch, command, leave, norvx, record, to_menu  # noqa: E402
from msgform_jam import REPO, link_as_msgform  # noqa: E402

SAMPLES = os.path.join(REPO, 'install', 'samples')
AS_ROOT = os.geteuid() == 0


def door32(comm, handle):
    return [str(comm), str(handle), '38400', 'ENiGMA 0.0.14', '17', 'Ann Other', 'Annie',
            '20', '45', '1', '2']


def snapshot(top):
    seen = {}
    for folder, _, files in os.walk(top):
        for name in files:
            path = os.path.join(folder, name)
            st = os.lstat(path)
            with open(path, 'rb') as f:
                seen[path] = (st.st_mtime_ns, st.st_mode, f.read())
    return seen


class Check(unittest.TestCase):
    def setUp(self):
        self.s = Scratch()
        self.addCleanup(self.s.remove)
        self.bin = self.s.path('bin')
        self.bases = self.s.path('msgs')
        os.makedirs(self.bin)
        os.makedirs(self.bases)
        link_as_msgform(self.bin)
        with open(os.path.join(self.bases, 'MAIN.jhr'), 'wb') as f:
            f.write(b'JAM\0' + bytes(1020))
        self.s.configure(drop='node%PCBNODE%/DOOR.SYS', good_user='Y')
        self.s.write('GOODUSER.TXT', ['Lee is our good user'])
        self.s.caller(name='Pat Caller', level=20, drop='node1/DOOR.SYS')
        with open(self.s.path('REMIND.DAT'), 'wb') as f:
            f.write(record('03-05-2026', command('Pat Caller'), 'dentist').encode('cp437'))

    def check(self, *words, env=None):
        # What cron gives a job: hardly any environment, no terminal.
        bare = {'PATH': self.bin + ':/usr/bin:/bin', 'HOME': self.s.dir,
                'MSGFORM_BASEDIR': self.bases, 'PCBNODE': '1'}
        bare.update(env or {})
        bare = {k: v for k, v in bare.items() if v is not None}
        done = subprocess.run([norvx(), '--check'] + list(words), cwd=self.s.dir, env=bare,
                              stdin=subprocess.DEVNULL, capture_output=True, text=True,
                              timeout=10, start_new_session=True)
        self.assertEqual(done.stderr, '')
        return done.returncode, done.stdout.splitlines()

    def line(self, lines, start):
        found = [l for l in lines if l.startswith(start)]
        self.assertTrue(found, '%r not in\n%s' % (start, '\n'.join(lines)))
        return found[0]

    def test_a_good_set_up_reads_everything_and_changes_nothing(self):
        before = snapshot(self.s.dir)
        status, lines = self.check('NORVX.CFG')
        self.assertEqual(status, 0, '\n'.join(lines))
        self.assertNotIn('FAIL', '\n'.join(lines))
        drop = self.line(lines, 'ok    drop file')
        self.assertIn('caller Pat Caller, level 20, 59 minutes, node 1', drop)
        self.line(lines, 'ok    language ENGLISH: 63 texts')
        self.line(lines, 'ok    REMIND.DAT: 1 reminders')
        self.line(lines, 'ok    GOODUSER.TXT: "Lee is our good user"')
        self.assertIn(os.path.join(self.bin, 'MSGFORM'), self.line(lines, 'ok    MSGFORM: '))
        self.assertEqual(self.line(lines, 'ok    message base'),
                         'ok    message base MAIN: JAM base (no line in MSGFORM.CFG) ' +
                         os.path.join(self.bases, 'MAIN.jhr'))
        self.assertEqual(lines[-1], 'The door would run.')
        self.assertEqual(snapshot(self.s.dir), before)

    def test_faults_name_their_cure(self):
        def no_language():
            for ext in ('.cpl', '.idx'):
                os.remove(self.s.path('ENGLISH' + ext))

        def no_good_user():
            os.remove(self.s.path('GOODUSER.TXT'))

        def good_user_fifo():
            os.remove(self.s.path('GOODUSER.TXT'))
            os.mkfifo(self.s.path('GOODUSER.TXT'))

        def bad_style():
            self.s.configure(drop='node%PCBNODE%/DOOR.SYS', style='X')

        def unknown_drop_file():
            self.s.configure(drop='node1/CHAIN.TXT')

        def lock_is_a_link():
            os.symlink('/etc/passwd', self.s.path('REMIND.LCK'))

        cases = [
            # what, change, words, environment, line that says it
            ('node unset', None, ['NORVX.CFG'], {'PCBNODE': None},
             'FAIL  drop file {}/NODE/DOOR.SYS (DOOR.SYS): error 53 (File not found) at location 30'),
            ('no configuration', None, ['MISSING.CFG'], {}, 'FAIL  configuration MISSING.CFG'),
            ('language', no_language, ['NORVX.CFG'], {}, 'FAIL  language ENGLISH: ENGLISH.cpl'),
            ('good user', no_good_user, ['NORVX.CFG'], {}, 'FAIL  GOODUSER.TXT'),
            ('good user FIFO', good_user_fifo, ['NORVX.CFG'], {}, 'FAIL  GOODUSER.TXT: not a plain file'),
            ('date style', bad_style, ['NORVX.CFG'], {},
             'FAIL  door items: the date style is neither E nor U (the door would end with '
             'error 5 (Illegal Function Call))'),
            ('drop file name', unknown_drop_file, ['NORVX.CFG'], {}, 'FAIL  drop file'),
            ('lock', lock_is_a_link, ['NORVX.CFG'], {}, 'FAIL  REMIND.LCK: a symbolic link'),
        ]
        for what, change, words, env, says in cases:
            with self.subTest(what):
                self.setUp()
                if change:
                    change()
                status, lines = self.check(*words, env=env)
                self.assertEqual(status, 1, '\n'.join(lines))
                self.line(lines, says.format(self.s.dir))
                self.assertEqual(lines[-1], 'The door would not run: mend the FAIL lines.')

    def test_warnings_leave_the_door_running(self):
        with open(self.s.path('REMIND.DAT'), 'ab') as f:
            f.write(b'03-06-2026\r\nENGLISH\r\n')
        status, lines = self.check('NORVX.CFG', env={'PATH': '/usr/bin:/bin',
                                                     'MSGFORM_BASEDIR': None})
        self.assertEqual(status, 0, '\n'.join(lines))
        self.line(lines, 'warn  REMIND.DAT: ends inside a record after 1 whole reminders')
        self.line(lines, 'warn  MSGFORM: not on this PATH')
        self.assertIn('MSGFORM_BASEDIR is not set here', self.line(lines, 'warn  message base MAIN'))

    def test_the_bases_msgform_is_set_up_for(self):
        # A good ENiGMA½ entry (a stand-in for its node lists the area), a
        # Synchronet entry whose sub-board is not there, and the door's base.
        enigma = self.s.path('enigma')
        os.makedirs(os.path.join(enigma, 'db'))
        open(os.path.join(enigma, 'oputil.js'), 'w').close()
        node = os.path.join(self.bin, 'node')
        with open(node, 'w') as f:
            f.write("#!/bin/sh\nprintf '  local_general - General\\n'\n")
        os.chmod(node, 0o755)
        db = sqlite3.connect(os.path.join(enigma, 'db', 'message.sqlite3'))
        db.executescript('CREATE TABLE message (id); CREATE TABLE message_fts (docid);')
        db.close()
        self.s.write('MSGFORM.CFG', ['; where reminders go', 'MAIN = enigma:local_general',
                                     'SYNC = synchronet:general',
                                     'enigma.oputil = ' + os.path.join(enigma, 'oputil.js'),
                                     'synchronet.smbutil = /bin/true',
                                     'synchronet.data = ' + self.s.path('sbbs')])
        before = snapshot(self.s.dir)
        status, lines = self.check('NORVX.CFG')
        self.assertEqual(status, 0, '\n'.join(lines))  # the door runs; the posting is the poster's
        self.assertIn('ENiGMA area local_general',
                      self.line(lines, 'ok    message base MAIN: '))
        self.assertEqual(self.line(lines, 'warn  message base SYNC: '),
                         'warn  message base SYNC: Synchronet sub-board general: no ' +
                         self.s.path('sbbs/subs/general.shd') +
                         ' (synchronet.data) (msgform cannot post there)')
        self.assertEqual(snapshot(self.s.dir), before)

        self.s.write('MSGFORM.CFG', ['MAIN = enigma'])
        status, lines = self.check('NORVX.CFG')
        self.assertEqual(status, 0, '\n'.join(lines))
        self.assertIn('MSGFORM.CFG line 1: "enigma" is no kind:where',
                      self.line(lines, 'warn  MSGFORM.CFG: '))

    def test_a_msgform_without_its_check_leaves_the_door_checking_jam(self):
        os.remove(os.path.join(self.bin, 'MSGFORM'))
        with open(os.path.join(self.bin, 'msgform'), 'w') as f:
            f.write('#!/bin/sh\necho "msgform: unknown switch $1" >&2\nexit 2\n')
        os.chmod(os.path.join(self.bin, 'msgform'), 0o755)
        status, lines = self.check('NORVX.CFG')
        self.assertEqual(status, 0, '\n'.join(lines))
        self.assertIn('exit 2: msgform: unknown switch --check', self.line(lines, 'warn  MSGFORM --check'))
        self.assertIn(os.path.join(self.bases, 'MAIN.jhr'), self.line(lines, 'ok    message base MAIN'))

    def test_a_configuration_path_the_door_would_misread(self):
        local = self.s.path('usr/local/doors')
        os.makedirs(local)
        os.rename(self.s.path('NORVX.CFG'), os.path.join(local, 'NORVX.CFG'))
        status, lines = self.check(os.path.join(local, 'NORVX.CFG'))
        self.assertEqual(status, 0, '\n'.join(lines))
        self.assertIn('would start a local session', self.line(lines, 'warn  configuration'))

    def test_drop_file_and_node_from_the_command_line(self):
        self.s.caller(name='Other Node', drop='node3/DOOR.SYS')
        cases = [
            (['NORVX.CFG', '/NODE:3'], 'caller Other Node'),
            (['NORVX.CFG', self.s.path('node3/DOOR.SYS')], 'caller Other Node'),
            (['/NODE:1', self.s.path('NORVX.CFG')], 'caller Pat Caller'),
            (['NORVX.CFG', '/DROP:' + self.s.path('node3/DOOR.SYS')], 'caller Other Node'),
        ]
        for words, caller in cases:
            with self.subTest(words=words):
                status, lines = self.check(*words)
                self.assertEqual(status, 0, '\n'.join(lines))
                self.assertIn(caller, self.line(lines, 'ok    drop file'))

    def test_door32_handle_the_door_cannot_inherit(self):
        self.s.configure(drop='DOOR32.SYS')
        self.s.write('DOOR32.SYS', door32(2, -1))
        status, lines = self.check('NORVX.CFG')
        self.assertEqual(status, 1)
        self.assertIn('add /FD', self.line(lines, "FAIL  caller's line: DOOR32.SYS gives the handle -1"))
        status, lines = self.check('NORVX.CFG', '/FD')
        self.assertEqual(status, 0, '\n'.join(lines))
        self.line(lines, "ok    caller's line: standard input and output (/FD)")


    def test_every_sample_drop_file_is_a_caller_the_door_would_take(self):
        samples = sorted(f for f in glob.glob(os.path.join(SAMPLES, '*')) if os.path.isfile(f))
        self.assertEqual(len(samples), 8)
        # The PCBoard pair with the PCBOARD.DAT the install writes beside them.
        pcboard = self.s.path('pcboard')
        shutil.copytree(os.path.join(SAMPLES, 'pcboard'), pcboard)
        with open(os.path.join(pcboard, 'PCBOARD.DAT.in')) as f:
            dat = f.read().replace('@NORVX_PCB_SAMPLES@', pcboard)
        with open(os.path.join(pcboard, 'PCBOARD.DAT'), 'w') as f:
            f.write(dat)
        samples += [os.path.join(pcboard, 'PCBOARD.SYS'), os.path.join(pcboard, 'USERS.SYS')]
        for sample in samples:
            with self.subTest(sample=os.path.basename(sample)):
                status, lines = self.check('NORVX.CFG', '/DROP:' + sample)
                self.assertEqual(status, 0, '\n'.join(lines))
                self.assertIn('CALLER SAMPLE CALLER, LEVEL', self.line(lines, 'ok    drop file').upper())
                self.assertEqual(lines[-1], 'The door would run.')

    def test_a_drop_file_the_host_writes_for_each_session(self):
        # As under ENiGMA½, which deletes DOOR.SYS as the door ends.
        os.remove(self.s.path('node1/DOOR.SYS'))
        status, lines = self.check('NORVX.CFG')
        self.assertEqual(status, 0, '\n'.join(lines))
        said = self.line(lines, 'warn  drop file')
        self.assertIn('not there now', said)
        self.assertNotIn('FAIL', '\n'.join(lines))
        self.assertEqual(lines[-1], 'The door would run once the host has written the drop file.')
        suggested = said[said.index('norvx --check '):].split()[2:]
        self.assertEqual(suggested[0], 'NORVX.CFG')
        self.assertTrue(suggested[1].startswith('/DROP:') and suggested[1].endswith('/DOOR.SYS'))

    def test_a_directory_the_bbs_user_cannot_write(self):
        # No REMIND.DAT yet: one FAIL for the directory, and no "none yet".
        os.remove(self.s.path('REMIND.DAT'))
        if AS_ROOT:
            os.chown(self.s.dir, pwd.getpwnam('nobody').pw_uid, -1)
        os.chmod(self.s.dir, 0o555)
        self.addCleanup(os.chmod, self.s.dir, 0o755)
        status, lines = self.check('NORVX.CFG')
        self.assertEqual(status, 1, '\n'.join(lines))
        self.assertIn('not writable for ' + ('its owner nobody' if AS_ROOT else 'this user'),
                      self.line(lines, "FAIL  door's directory"))
        self.assertEqual([l for l in lines if 'REMIND.DAT:' in l], [])
        self.assertEqual(lines[-1], 'The door would not run: mend the FAIL lines.')

    @unittest.skipUnless(AS_ROOT, 'judging for the BBS user is what a root run does')
    def test_run_as_root_judges_for_the_bbs_user(self):
        nobody = pwd.getpwnam('nobody')
        nogroup = nobody.pw_gid
        cases = [
            # what, directory owner:group and mode, REMIND.DAT's mode, runs, line that says it
            ("another user's directory, root's file", (nobody.pw_uid, 0, 0o755), 0o644, False,
             'FAIL  REMIND.DAT: not readable and writable for its owner nobody'),
            ("another user's directory, his file", (nobody.pw_uid, 0, 0o755), None, True,
             'warn  run as root: the door runs as the BBS\'s user, so its directory is judged '
             'for its owner nobody'),
            ('root:group 2775, a file the group may not write', (0, nogroup, 0o2775), 0o644,
             False, 'FAIL  REMIND.DAT: not readable and writable for a member of its group'),
            ('root:group 2775, a file the group may write', (0, nogroup, 0o2775), 0o664, True,
             'ok    REMIND.DAT: 1 reminders'),
        ]
        for what, (uid, gid, mode), file_mode, runs, says in cases:
            with self.subTest(what):
                self.setUp()
                for name in os.listdir(self.s.dir):
                    path = self.s.path(name)
                    os.chown(path, uid if file_mode is None else 0, gid)
                    os.chmod(path, (0o775 if os.path.isdir(path) else 0o664)
                             if file_mode is None else file_mode | (0o111 if os.path.isdir(path) else 0))
                os.chown(self.s.dir, uid, gid)
                os.chmod(self.s.dir, mode)
                status, lines = self.check('NORVX.CFG')
                self.assertEqual(status, 0 if runs else 1, '\n'.join(lines))
                self.line(lines, says)

    def test_started_in_another_directory_it_blames_the_directory(self):
        elsewhere = tempfile.mkdtemp(prefix='norvx-elsewhere-')
        self.addCleanup(shutil.rmtree, elsewhere, True)
        config = self.s.path('NORVX.CFG')
        done = subprocess.run([norvx(), '--check', config, '/NODE:1'], cwd=elsewhere,
                              env={'PATH': '/usr/bin:/bin'}, capture_output=True, text=True,
                              timeout=10, stdin=subprocess.DEVNULL)
        lines = done.stdout.splitlines()
        self.assertEqual(done.returncode, 1, done.stdout)
        self.assertIn('lies in %s, not in this directory %s' % (self.s.dir, elsewhere),
                      self.line(lines, 'warn  configuration'))
        self.assertIn('start the door in ' + self.s.dir, self.line(lines, 'FAIL  language ENGLISH'))
        # The door itself says the same where the sysop looks.
        with Door([norvx(), config], cwd=elsewhere, line='direct', env={'PCBNODE': '1'},
                  faketime='@2026-03-05 21:10:00') as d:
            d.wait_exit()
        with open(os.path.join(elsewhere, 'NORVX.LOG'), encoding='cp437') as f:
            log = f.read()
        self.assertIn('the door was started in %s, not in its directory %s' % (elsewhere, self.s.dir),
                      log)


    def test_the_hosts_command_lines_as_the_hosts_expand_them(self):
        hosts = os.path.join(REPO, 'install', 'hosts')
        with open(os.path.join(hosts, 'synchronet', 'install-xtrn.ini')) as f:
            door, notice = re.findall(r'(?m)^cmd\s*=\s*\S*norvx (.*)$', f.read())
        with open(os.path.join(hosts, 'enigma', 'door.hjson')) as f:
            args = re.search(r'args: \[ (.*) \]', f.read()).group(1)
        sample = os.path.join(SAMPLES, 'DOOR.SYS')
        lines = {
            'Synchronet': door.replace('%f', sample).replace('%#', '1').split(),
            'Synchronet notice': notice.replace('%f', sample).replace('%#', '1').split(),
            'ENiGMA': [a.strip().strip('"') for a in args.split(',')],
        }
        lines['ENiGMA'] = [a.replace('{dropFilePath}', sample).replace('{node}', '1')
                           for a in lines['ENiGMA']]
        for host, words in lines.items():
            with self.subTest(host):
                status, out = self.check(*words)
                self.assertEqual(status, 0, '\n'.join(out))
                self.assertIn('Sample Caller', self.line(out, 'ok    drop file'))
                self.line(out, "ok    caller's line: standard input and output (/FD)")


    def test_a_sample_caller_on_ones_own_terminal(self):
        # As the README shows: the sample copied beside the door, /FD, and
        # the sysop's terminal started as forkpty starts a door.
        shutil.copy(os.path.join(SAMPLES, 'DOOR.SYS'), self.s.path('SAMPLE.DOOR.SYS'))
        d = Door([norvx(), 'NORVX.CFG', '/FD', '/DROP:SAMPLE.DOOR.SYS'], cwd=self.s.dir,
                 line='host', faketime='@2026-03-05 21:10:00')
        self.addCleanup(d.close)
        to_menu(d)
        self.assertEqual(leave(d), 0)
        self.assertFalse(b'Sample Caller' in d.caller.raw)  # no sysop's status line
        with open(self.s.path('SAMPLE.DOOR.SYS'), 'rb') as f:
            self.assertIn(b'Sample Caller\r\n', f.read())


if __name__ == '__main__':
    unittest.main()
