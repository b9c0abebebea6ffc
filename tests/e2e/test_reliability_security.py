"""Security kept as tests: files the door creates follow the user's umask
and are never world-writable; the caller's password is on no screen and in
no file but DOOR.SYS; a posting command a caller shapes is stored as typed
and reaches MSGFORM as plain words, never through a shell."""

import glob
import json
import os
import shutil
import stat
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from door_session import Scratch, command, enter_reminder, leave, record, to_menu  # noqa: E402
from faults import traced_door  # noqa: E402
from harness import build_dir  # noqa: E402

PASSWORD = 'SECRET99'  # what door_sys_lines() gives every caller
FAST = '+0 x20'
# Records the words it was started with.
STAND_IN = r'''#!/usr/bin/python3
import json, os, sys
with open(os.environ['POSTED'], 'a') as f:
    f.write(json.dumps([a.encode('utf-8', 'surrogateescape').decode('latin-1')
                        for a in sys.argv[1:]]) + '\n')
'''


def delete_mine(d):
    """Reviews the caller's own reminders, deletes the one saying "mine" and
    leaves; the door's exit status."""
    to_menu(d)
    d.caller.send('3')
    d.caller.wait_for('mine')
    d.caller.send('1')
    d.caller.wait_for('to continue', row=23)
    d.caller.send('x')
    return leave(d)


class Umask(unittest.TestCase):
    def session_files(self, mask):
        """Runs the sessions that create every file of the door under
        `mask`; their modes by name."""
        old = os.umask(mask)
        self.addCleanup(os.umask, old)
        s = Scratch()
        self.addCleanup(s.remove)
        s.configure(sysop_level=100)
        s.caller('Pat Caller', 200)
        os.chmod(s.path('DOOR.SYS'), 0o666)  # a careless host's
        d = s.start(timeout=20)
        self.addCleanup(d.close)
        to_menu(d)
        enter_reminder(d, '1', '5', '6', '2030', 'mode test')
        self.assertEqual(leave(d), 0)

        # A rewrite killed just before its rename leaves REMIND.TMP behind.
        d = traced_door(s, ['REMIND.TMP'], 'rename:signal=KILL', timeout=20)
        self.addCleanup(d.close)
        to_menu(d)
        d.caller.send('3')
        d.caller.wait_for('mode test')
        d.caller.send('1')
        self.assertEqual(d.wait_exit(), -9)

        # A missing GOODUSER.TXT ends in the error report: VESTRA.ERR.
        s.configure(good_user='Y')
        d = s.start(faketime=FAST, timeout=20)
        self.addCleanup(d.close)
        self.assertEqual(d.wait_exit(), 3)  # the error report ends it

        names = ('REMIND.DAT', 'REMIND.TMP', 'REMIND.LCK', 'NORVX.LOG', 'VESTRA.ERR', 'DOOR.SYS')
        return {n: stat.S_IMODE(os.stat(s.path(n)).st_mode) for n in names}

    def test_files_follow_the_umask_and_are_never_world_writable(self):
        for mask in (0o002, 0o022):
            with self.subTest(umask=oct(mask)):
                modes = self.session_files(mask)
                for name, mode in modes.items():
                    # The host's drop file keeps its own mode, but for
                    # others' write.
                    want = 0o664 if name == 'DOOR.SYS' else 0o666 & ~mask
                    self.assertEqual(mode, want, '%s is %o' % (name, mode))
                    self.assertFalse(mode & stat.S_IWOTH, name)

    def test_a_replaced_file_keeps_its_group_access_under_any_umask(self):
        old = os.umask(0o022)
        self.addCleanup(os.umask, old)
        s = Scratch()
        self.addCleanup(s.remove)
        s.configure(sysop_level=100)
        s.caller('Pat Caller', 10)
        with open(s.path('REMIND.DAT'), 'w', newline='') as f:
            f.write(record('03-07-1996', command('Pat Caller'), 'mine') +
                    record('04-07-1996', command('LEE'), 'other'))
        os.chmod(s.path('REMIND.DAT'), 0o660)
        os.chmod(s.path('DOOR.SYS'), 0o660)
        owner = (4321, 4322) if os.geteuid() == 0 else None
        if owner:
            for name in ('REMIND.DAT', 'DOOR.SYS'):
                os.chown(s.path(name), *owner)
        d = s.start(timeout=20)
        self.addCleanup(d.close)
        self.assertEqual(delete_mine(d), 0)
        for name in ('REMIND.DAT', 'DOOR.SYS'):
            st = os.stat(s.path(name))
            self.assertEqual(stat.S_IMODE(st.st_mode), 0o660, name)
            if owner:
                self.assertEqual((st.st_uid, st.st_gid), owner, name)


class SharedDirectory(unittest.TestCase):
    """The usual shared layout, root:bbs 2775, with the poster run by root's
    cron: every file it leaves is the group's to write, or the door's users
    (of group bbs) are locked out of REMIND.LCK and NORVX.LOG."""

    BBS = 4322

    @unittest.skipUnless(os.geteuid() == 0, 'needs root to run the poster as root')
    def test_a_root_run_poster_leaves_files_the_group_can_write(self):
        old = os.umask(0o022)
        self.addCleanup(os.umask, old)
        s = Scratch()
        self.addCleanup(s.remove)
        bin_dir = tempfile.mkdtemp(prefix='norvx-bin-')
        self.addCleanup(shutil.rmtree, bin_dir, True)
        with open(os.path.join(bin_dir, 'MSGFORM'), 'w') as f:
            f.write(STAND_IN)
        os.chmod(os.path.join(bin_dir, 'MSGFORM'), 0o755)
        s.configure()
        with open(s.path('REMIND.DAT'), 'w', newline='') as f:
            f.write(record(time.strftime('%m-%d-%Y'), command('ALL'), 'due today') +
                    record('01-01-2040', command('ALL'), 'kept'))
        before = set(os.listdir(s.dir))
        os.chown(s.dir, 0, self.BBS)
        os.chmod(s.dir, 0o2775)
        done = subprocess.run([os.path.join(build_dir(), 'poster', 'norvxmsg')], cwd=s.dir,
                              capture_output=True,
                              env={'PATH': bin_dir + ':/usr/bin:/bin',
                                   'POSTED': os.path.join(bin_dir, 'posted')})
        self.assertEqual(done.returncode, 0, done.stderr)
        made = (set(os.listdir(s.dir)) - before) | {'REMIND.DAT'}
        self.assertTrue({'REMIND.LCK', 'NORVX.LOG'} <= made, made)
        for name in sorted(made):
            st = os.stat(s.path(name))
            self.assertEqual(st.st_gid, self.BBS, name)
            self.assertEqual(stat.S_IMODE(st.st_mode) & 0o060, 0o060,
                             '%s is %o' % (name, stat.S_IMODE(st.st_mode)))


class PlantedLinks(unittest.TestCase):
    """A group member plants links under the names of the door's files in
    the shared directory: nothing is ever written through them."""

    def setUp(self):
        self.s = Scratch()
        self.addCleanup(self.s.remove)
        self.victim = self.s.path('victim')
        with open(self.victim, 'w') as f:
            f.write('untouched')
        self.s.configure(sysop_level=100)
        self.s.caller('Pat Caller', 10)

    def plant(self, name):
        os.symlink(self.victim, self.s.path(name))

    def untouched(self):
        with open(self.victim) as f:
            self.assertEqual(f.read(), 'untouched')

    def test_a_delete_through_a_planted_temporary_writes_a_fresh_file(self):
        mine = record('03-07-1996', command('Pat Caller'), 'mine')
        other = record('04-07-1996', command('LEE'), 'other')
        with open(self.s.path('REMIND.DAT'), 'w', newline='') as f:
            f.write(mine + other)
        self.plant('REMIND.TMP')
        d = self.s.start()
        self.addCleanup(d.close)
        self.assertEqual(delete_mine(d), 0)
        self.untouched()
        self.assertFalse(os.path.islink(self.s.path('REMIND.DAT')))
        self.assertEqual(self.s.read('REMIND.DAT'), other)

    def test_the_drop_file_write_back_never_writes_through_its_temporary(self):
        self.plant('DOOR.SYS.NEW')
        d = self.s.start()
        self.addCleanup(d.close)
        to_menu(d)
        self.assertEqual(leave(d), 0)
        self.untouched()
        self.assertFalse(os.path.islink(self.s.path('DOOR.SYS')))
        self.assertFalse(os.path.lexists(self.s.path('DOOR.SYS.NEW')))
        self.assertIn('Pat Caller', self.s.read('DOOR.SYS'))

    def test_planted_log_lock_or_reminder_file_end_in_the_error_report(self):
        for name in ('NORVX.LOG', 'REMIND.LCK', 'REMIND.DAT'):
            with self.subTest(name=name):
                for leftover in ('NORVX.LOG', 'REMIND.LCK', 'REMIND.DAT', 'VESTRA.ERR'):
                    if os.path.lexists(self.s.path(leftover)):
                        os.unlink(self.s.path(leftover))
                self.plant(name)
                d = self.s.start(timeout=20)
                self.addCleanup(d.close)
                if name != 'NORVX.LOG':  # the log's first line comes before the menu
                    to_menu(d)
                    d.caller.send('2')
                    d.caller.wait_for('Enter a reminder for:')
                    d.caller.send('1')
                self.assertEqual(d.wait_exit(), 3)  # the door could not go on
                self.untouched()
                self.assertRegex(self.s.read('VESTRA.ERR'), r'^Vestra: ERROR # ')


@unittest.skipUnless(os.geteuid() == 0, 'needs root')
class RootRun(unittest.TestCase):
    """A BBS that runs its doors as root, in a door directory that belongs
    to the BBS user: every file the door makes stays that user's, so the
    other nodes and the poster, run as that user, can still open them."""

    OWNER = (4321, 4322)

    def test_files_a_root_door_makes_go_to_the_directorys_owner(self):
        s = Scratch()
        self.addCleanup(s.remove)
        s.configure(log='Y')
        s.caller('Pat Caller', 10)
        for name in os.listdir(s.dir) + ['.']:
            os.chown(s.path(name), *self.OWNER)
        d = s.start(timeout=20)
        self.addCleanup(d.close)
        to_menu(d)
        enter_reminder(d, '1', '5', '6', '2030', 'as root')
        self.assertEqual(leave(d), 0)
        self.assertIn('as root', s.read('REMIND.DAT'))
        for name in ('REMIND.DAT', 'REMIND.LCK', 'NORVX.LOG', 'DOOR.SYS'):
            st = os.stat(s.path(name))
            self.assertEqual((st.st_uid, st.st_gid), self.OWNER, name)


class Secrets(unittest.TestCase):
    def setUp(self):
        self.s = Scratch()
        self.addCleanup(self.s.remove)

    def test_the_password_is_on_no_screen_and_in_no_file_but_the_drop_file(self):
        self.s.configure(sysop_level=100)
        self.s.caller('Pat Caller', 200)
        with open(self.s.path('REMIND.DAT'), 'w', newline='') as f:
            f.write(record('01-01-2030', command('Pat Caller'), 'an old one'))
        d = self.s.start(timeout=20)
        self.addCleanup(d.close)
        c = d.caller
        to_menu(d)
        c.send('1')
        c.wait_for('to continue', row=23)
        c.send('x')
        c.wait_for(') Change language', row=11)
        enter_reminder(d, '3', '5', '6', '2030', 'for a typed name', name='Lee Other')
        c.wait_for(') Change language', row=11)
        c.send('3')
        c.wait_for('an old one')
        c.send('2')
        c.wait_for('to continue', row=23)
        c.send('x')
        c.wait_for(') Change language', row=11)
        c.send('4')  # the review of all
        for text in ('an old one', 'for a typed name'):
            c.wait_until(lambda: any(text in line for line in c.lines()) and
                         'this reminder?' in c.text(c.cursor()[0]))
            c.send('2')
        c.wait_for('to continue', row=23)
        c.send('x')
        self.assertEqual(leave(d), 0)
        for side in (d.caller, d.sysop):
            self.assertNotIn(PASSWORD.encode(), side.raw, side.name)
        for name in ('REMIND.DAT', 'NORVX.LOG'):
            self.assertNotIn(PASSWORD, self.s.read(name), name)
        self.assertIn(PASSWORD, self.s.read('DOOR.SYS'))

    def test_a_posting_command_shaped_by_a_caller_reaches_no_shell(self):
        self.s.configure()
        self.s.caller('Pat Caller', 10)
        name = "X $(touch made1) `touch made2`;touch made3 && 'q' \"*\" ~"
        d = self.s.start(timeout=20)
        self.addCleanup(d.close)
        to_menu(d)
        enter_reminder(d, '3', '5', '6', '2030', 'no shell', name=name)
        self.assertEqual(leave(d), 0)
        stored = self.s.read('REMIND.DAT').split('\r\n')
        self.assertEqual(stored[2], command(name.upper()))

        # The poster on the reminder's day, with a stand-in MSGFORM.
        bin_dir = tempfile.mkdtemp(prefix='norvx-bin-')
        self.addCleanup(shutil.rmtree, bin_dir, True)
        with open(os.path.join(bin_dir, 'MSGFORM'), 'w') as f:
            f.write(STAND_IN)
        os.chmod(os.path.join(bin_dir, 'MSGFORM'), 0o755)
        posted = os.path.join(bin_dir, 'posted')
        faketime = sorted(glob.glob('/usr/lib/*/faketime/libfaketime.so.1'))[:1]
        env = dict(os.environ, PATH=bin_dir + ':/usr/bin:/bin', POSTED=posted,
                   FAKETIME='@2030-05-06 02:00:00', LD_PRELOAD=' '.join(faketime))
        done = subprocess.run([os.path.join(build_dir(), 'poster', 'norvxmsg')], cwd=self.s.dir,
                              env=env, stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr)
        with open(posted) as f:
            # The switches split at blanks, the name one word as stored.
            to = stored[2].index('/TO:')
            self.assertEqual([json.loads(line) for line in f],
                             [stored[2][:to].split()[1:] + [stored[2][to:]]])
        for where in (self.s.dir, bin_dir, os.getcwd()):
            self.assertEqual([f for f in os.listdir(where) if f.startswith('MADE')], [], where)
            self.assertEqual([f for f in os.listdir(where) if f.startswith('made')], [], where)


if __name__ == '__main__':
    unittest.main()
