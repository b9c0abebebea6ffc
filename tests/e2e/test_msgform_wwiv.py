"""msgform posting into WWIV through a stand-in wwivutil
(tests/e2e/standins) that checks its arguments, line ends and user numbers
the way the real one does, on a BBS directory laid out as WWIV's own:
config.json, data/subs.json, data/user.lst, data/email.dat. The last test
is a sysop's nightly run from cron's bare environment through NORVXMSG."""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from cron_night import night, night_scratch, write_reminders  # noqa: E402
from door_session import command, record  # noqa: E402
from msgform_jam import LETTER, LETTER_BYTES, letter_door, msgform  # noqa: E402
from test_poster import letter  # noqa: E402

WWIVUTIL = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'standins', 'wwivutil')
USER_RECORD = 1024
WAITING_AT = 628


def user_record(handle, real_name, inact=0, waiting=0):
    """One user.lst record as WWIV writes it (sdk/vardec.h userrec)."""
    r = bytearray(USER_RECORD)
    r[0:len(handle)] = handle.encode('cp437')
    r[31:31 + len(real_name)] = real_name.encode('cp437')
    r[576] = inact
    r[WAITING_AT] = waiting
    return bytes(r)


class Wwiv:
    """A door directory with REMINDER.OUT and MSGFORM.CFG, and a WWIV BBS
    directory beside it."""

    def __init__(self, root, door=None):
        self.root = root
        self.door = letter_door(root, door)
        self.bbs = os.path.join(root, 'wwiv')
        for d in ('data', 'msgs'):
            os.makedirs(os.path.join(self.bbs, d))
        with open(os.path.join(self.bbs, 'config.json'), 'w') as f:
            json.dump({'version': 1, 'config': {'datadir': 'data', 'msgsdir': 'msgs'}}, f)
        with open(os.path.join(self.bbs, 'data', 'subs.json'), 'w') as f:
            json.dump({'version': 1, 'subs': [{'name': 'General', 'filename': 'GENERAL'}]}, f,
                      indent=4)
        # User 1 is the sysop; 2 is deleted; 3's real name is the caller's;
        # 4's handle is the same name. User 3 has mail waiting already.
        with open(os.path.join(self.bbs, 'data', 'user.lst'), 'wb') as f:
            f.write(bytes(USER_RECORD) + user_record('THE SYSOP', 'Sam Sysop')
                    + user_record('OLD PAT', 'Pat Caller', inact=1)
                    + user_record('PATSY', 'Pat Caller', waiting=1)
                    + user_record('PAT CALLER', 'Patricia Other'))
        with open(os.path.join(self.bbs, 'data', 'email.dat'), 'wb') as f:
            f.write(bytes(87) + b'\0\0\3\0' + bytes(9))  # that one mail, to user 3
        self.configure()

    def configure(self, lines=None):
        if lines is None:
            lines = ['WWIV = wwiv:General', 'wwiv.bbsdir = ' + self.bbs, 'wwiv.wwivutil = ' + WWIVUTIL]
        with open(os.path.join(self.door, 'MSGFORM.CFG'), 'wb') as f:
            f.write(''.join(l + '\r\n' for l in lines).encode('cp437'))

    def msgform(self, line, env=None):
        full = {'PATH': '/usr/bin:/bin'}
        full.update(env or {})
        return subprocess.run([msgform()] + line.split(), cwd=self.door, env=full,
                              capture_output=True, timeout=60)

    def posted(self, name):
        path = os.path.join(self.bbs, 'msgs', name + '.posted.jsonl')
        if not os.path.exists(path):
            return []
        with open(path) as f:
            return [json.loads(l) for l in f]

    def waiting(self, number):
        with open(os.path.join(self.bbs, 'data', 'user.lst'), 'rb') as f:
            f.seek(number * USER_RECORD + WAITING_AT)
            return f.read(1)[0]


class WwivTarget(unittest.TestCase):
    def setUp(self):
        root = tempfile.mkdtemp(prefix='norvx-wwiv-')
        self.addCleanup(shutil.rmtree, root, True)
        self.w = Wwiv(root)

    def assertRefused(self, r, status, *words):
        """The exit status and one line on standard error naming the trouble."""
        self.assertEqual(r.returncode, status, r.stderr)
        lines = r.stderr.decode('utf-8', 'replace').splitlines()
        self.assertEqual(len(lines), 1, lines)
        for w in words:
            self.assertIn(w, lines[0])
        ending = 'nothing posted, for good' if status == 3 else 'nothing posted'
        self.assertTrue(lines[0].endswith(ending), lines[0])

    def test_private_reminder_is_email_to_the_user_found_by_real_name(self):
        r = self.w.msgform('/LTR:reminder.out /MSG:wwiv /PRI /NET /TO:PAT CALLER')
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(r.stderr, b'')  # the tool's INFO log is no failure
        [mail] = self.w.posted('email')
        # User 2 is deleted; user 3 has the real name before user 4's handle.
        self.assertEqual((mail['to'], mail['from_usernum'], mail['title']), (3, 1, 'Reminder'))
        sender, _date, text = mail['text'].encode('latin-1').split(b'\r\n', 2)
        self.assertEqual(sender, b'Norvex Reminders')
        # The tool saw LF-only lines (it refuses a CR) and kept code page 437.
        self.assertEqual(text, LETTER_BYTES)
        # The tool left the count at 0; it is the two mails email.dat holds for him.
        self.assertEqual(self.w.waiting(3), 2)
        self.assertEqual(self.w.posted('GENERAL'), [])

    def test_handles_and_the_sysop_are_found_too(self):
        for name, number in (('Patricia Other', 4), ('patsy', 3), ('SYSOP', 1), ('Sam Sysop', 1)):
            r = self.w.msgform('/LTR:reminder.out /MSG:WWIV /PRI /NET /TO:' + name)
            self.assertEqual(r.returncode, 0, r.stderr)
            self.assertEqual(self.w.posted('email')[-1]['to'], number, name)
        self.assertEqual(self.w.waiting(1), 2)

    def test_public_reminder_goes_into_the_sub(self):
        r = self.w.msgform('/LTR:reminder.out /MSG:WWIV /NET /TO:ALL')
        self.assertEqual(r.returncode, 0, r.stderr)
        [post] = self.w.posted('GENERAL')
        self.assertEqual((post['to'], post['from'], post['title']), ('ALL', 'Norvex Reminders', 'Reminder'))
        self.assertEqual(post['text'].encode('latin-1'), LETTER_BYTES)
        self.assertEqual(self.w.posted('email'), [])

    def test_refusals_for_good_exit_3_and_failures_that_may_pass_exit_1(self):
        r = self.w.msgform('/LTR:reminder.out /MSG:WWIV /PRI /NET /TO:Old Pat')
        self.assertRefused(r, 3, 'no WWIV user named "Old Pat"')
        open(os.path.join(self.w.bbs, 'msgs', 'email.broken'), 'w').close()
        r = self.w.msgform('/LTR:reminder.out /MSG:WWIV /PRI /NET /TO:PAT CALLER')
        self.assertRefused(r, 1, 'wwivutil did not post (exit 1): Unable to write')
        self.assertEqual(self.w.waiting(3), 1)
        self.w.configure(['WWIV = wwiv:genral', 'wwiv.bbsdir = ' + self.w.bbs,
                          'wwiv.wwivutil = ' + WWIVUTIL])
        r = self.w.msgform('/LTR:reminder.out /MSG:WWIV /NET /TO:ALL')
        self.assertRefused(r, 3, 'WWIV has no sub "genral" in ' + self.w.bbs + '/data/subs.json')
        # A subs.json past what msgform reads (1 MiB): wwivutil's own word decides.
        path = os.path.join(self.w.bbs, 'data', 'subs.json')
        with open(path) as f:
            subs = f.read()
        with open(path, 'w') as f:
            f.write(subs[:-1] + ' ' * (1 << 20) + '}')
        r = self.w.msgform('/LTR:reminder.out /MSG:WWIV /NET /TO:ALL')
        self.assertRefused(r, 3, 'wwivutil did not post (exit 1): No sub exists with filename: genral')
        cases = [
            (['WWIV = wwiv:GENERAL', 'wwiv.bbsdir = ' + self.w.root, 'wwiv.wwivutil = ' + WWIVUTIL,
              'wwiv.data = ' + os.path.join(self.w.bbs, 'data')],
             'wwivutil did not post (exit 1): Unable to load config.json'),
            (['WWIV = wwiv:GENERAL', 'wwiv.bbsdir = ' + self.w.bbs],
             'does not say where the BBS and wwivutil lie'),
            (['WWIV = wwiv:GENERAL', 'wwiv.bbsdir = ' + self.w.bbs, 'wwiv.wwivutil = /nonexistent/wwivutil'],
             'cannot start /nonexistent/wwivutil: No such file or directory'),
            (['WWIV = wwiv:GENERAL', 'wwiv.bbsdir = ' + self.w.bbs, 'wwiv.data = /nonexistent',
              'wwiv.wwivutil = ' + WWIVUTIL], 'cannot read /nonexistent/user.lst'),
        ]
        for lines, words in cases:
            self.w.configure(lines)
            r = self.w.msgform('/LTR:reminder.out /MSG:WWIV /PRI /NET /TO:PAT CALLER')
            self.assertRefused(r, 1, words)
        self.assertEqual(self.w.posted('email') + self.w.posted('GENERAL'), [])

    def test_check_names_the_sub_or_what_is_missing(self):
        r = subprocess.run([msgform(), '--check'], cwd=self.w.door, capture_output=True, timeout=60)
        self.assertEqual(r.returncode, 0, r.stdout)
        self.assertEqual(r.stdout.decode(), 'ok WWIV: WWIV sub General of %s through %s\n' % (self.w.bbs, WWIVUTIL))
        self.w.configure(['WWIV = wwiv:genral', 'wwiv.bbsdir = ' + self.w.bbs, 'wwiv.wwivutil = ' + WWIVUTIL])
        r = subprocess.run([msgform(), '--check'], cwd=self.w.door, capture_output=True, timeout=60)
        self.assertEqual(r.returncode, 1)
        self.assertEqual(r.stdout.decode(), 'fail WWIV: WWIV sub genral: WWIV has no sub "genral" in %s/data/subs.json\n' % self.w.bbs)


class NightlyRunOnWwiv(unittest.TestCase):
    """NORVXMSG from a cron job's bare environment: MSGFORM on PATH, the
    door's MSGFORM.CFG sending its base to WWIV."""

    def test_due_reminders_reach_wwiv_and_a_refused_one_is_not_tried_again(self):
        s, root, env = night_scratch(self, 'norvx-wwiv-')
        w = Wwiv(root, door=s.dir)
        s.configure(base='WWIV')
        today = '03-05-2026'
        records = [record(today, command('Pat Caller', 'WWIV'), 'Dentist at 10'),
                   record(today, command('ALL', 'WWIV'), 'Board meeting'),
                   record(today, command('NOBODY HERE', 'WWIV'), 'lost'),
                   record('03-06-2026', command('ALL', 'WWIV'), 'tomorrow')]
        write_reminders(s, records)
        r = night(s, env)
        self.assertEqual(r.returncode, 1, r.stderr)  # one refused in this pass
        self.assertIn(b'no WWIV user named "NOBODY HERE"', r.stderr)
        [mail] = w.posted('email')
        self.assertEqual(mail['to'], 3)
        self.assertTrue(mail['text'].encode('latin-1').endswith(
            letter('ENGLISH', 'Dentist at 10').encode('cp437')))
        [post] = w.posted('GENERAL')
        self.assertEqual(post['text'].encode('latin-1'), letter('ENGLISH', 'Board meeting').encode('cp437'))
        self.assertEqual(w.waiting(3), 2)
        # The refused one stays for the sysop to see; the next pass leaves it be.
        self.assertEqual(s.read('REMIND.DAT'), records[2] + records[3])
        r = night(s, env, '03:00:00')
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual((len(w.posted('email')), len(w.posted('GENERAL'))), (1, 1))


if __name__ == '__main__':
    unittest.main()
