"""msgform posting into ENiGMA½ and Synchronet bases, as MSGFORM.CFG names
them, run as the poster runs it. The hosts' tools are stand-ins
(tests/e2e/standins) that check their arguments and input the way the real
oputil.js and smbutil do; ENiGMA½'s message database is a real SQLite file
with the tables a message insert meets. The last test is a sysop's nightly
run from cron's bare environment through NORVXMSG."""

import json
import os
import shutil
import socket
import sqlite3
import struct
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from cron_night import night, night_scratch, write_reminders  # noqa: E402
from door_session import command, record  # noqa: E402
from msgform_jam import LETTER, LETTER_BYTES, letter_door, local_now, msgform, read_base  # noqa: E402
from test_poster import letter  # noqa: E402

STANDINS = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'standins')

# The message tables as ENiGMA½ creates them.
ENIGMA_SCHEMA = '''
PRAGMA journal_mode = WAL;
CREATE TABLE message (message_id INTEGER PRIMARY KEY, area_tag VARCHAR NOT NULL,
  message_uuid VARCHAR(36) NOT NULL, reply_to_message_id INTEGER,
  to_user_name VARCHAR NOT NULL, from_user_name VARCHAR NOT NULL, subject, message,
  modified_timestamp DATETIME NOT NULL, view_count INTEGER NOT NULL DEFAULT 0,
  UNIQUE(message_uuid));
CREATE INDEX message_by_area_tag_index ON message (area_tag);
CREATE VIRTUAL TABLE message_fts USING fts4 (content="message", subject, message);
CREATE TRIGGER message_after_insert AFTER INSERT ON message BEGIN
  INSERT INTO message_fts(docid, subject, message) VALUES(new.rowid, new.subject, new.message);
END;
CREATE TABLE message_meta (message_id INTEGER NOT NULL, meta_category INTEGER NOT NULL,
  meta_name VARCHAR NOT NULL, meta_value VARCHAR NOT NULL,
  UNIQUE(message_id, meta_category, meta_name, meta_value));
'''


def user_line(number, alias, name, misc):
    """One user.tab record as Synchronet writes it."""
    fields = [str(number), alias, name, alias] + [''] * 12 + ['%x' % misc, '0', '0', '24', '80']
    line = '\t'.join(fields) + '\t'
    return (line + '\t' * (999 - len(line)) + '\n').encode('cp437')


class Hosts:
    """A door directory with REMINDER.OUT and MSGFORM.CFG, an ENiGMA½
    install and a Synchronet data directory, both with stand-in tools."""

    def __init__(self, root, door=None):
        self.root = root
        self.door = letter_door(root, door)
        # ENiGMA½: oputil.js in its directory, config/ and db/ beside it.
        self.enigma = os.path.join(root, 'enigma-bbs')
        for d in ('config', 'db'):
            os.makedirs(os.path.join(self.enigma, d))
        shutil.copy(os.path.join(STANDINS, 'oputil.js'), self.enigma)
        with open(os.path.join(self.enigma, 'config', 'standin.json'), 'w') as f:
            # User 1 is the sysop's account: ENiGMA½ bans the user name "sysop".
            json.dump({'areas': {'general': 'General'},
                       'users': [{'id': 1, 'userName': 'samsys', 'realName': 'Sam Sysop'},
                                 {'id': 2, 'userName': 'patsy', 'realName': 'Pat Caller'},
                                 {'id': 3, 'userName': 'No\u00ebl', 'realName': 'No\u00ebl Caller'}]},
                      f)
        self.database = os.path.join(self.enigma, 'db', 'message.sqlite3')
        db = sqlite3.connect(self.database)
        db.executescript(ENIGMA_SCHEMA)
        db.close()
        # Synchronet: data/mail, data/subs/general, data/user/user.tab.
        self.data = os.path.join(root, 'sbbs', 'data')
        for d in ('subs', 'user'):
            os.makedirs(os.path.join(self.data, d))
        # Duplicate checking on, in the sub-board and (as a sysop may set it) in mail.
        for base, max_crcs in (('mail', 100), ('subs/general', 1000)):
            with open(os.path.join(self.data, base + '.shd'), 'wb') as f:
                f.write(b'SHD\x1a' + bytes(28) + struct.pack('<5IHH', 0, 0, 0, max_crcs, 0, 0, 0))
        with open(os.path.join(self.data, 'user', 'user.tab'), 'wb') as f:
            f.write(user_line(1, 'Sam', 'Sam Sysop', 0) + user_line(2, 'Old Pat', 'Pat Caller', 1)
                    + user_line(3, 'Patsy', 'Pat Caller', 0))
        self.configure()

    def configure(self, lines=None):
        if lines is None:
            lines = ['; msgform bases', 'ENIGMA = enigma:general', 'SYNC = synchronet:General',
                     'enigma.oputil = ' + os.path.join(self.enigma, 'oputil.js'),
                     'synchronet.smbutil = ' + os.path.join(STANDINS, 'smbutil'),
                     'synchronet.data = ' + self.data]
        with open(os.path.join(self.door, 'MSGFORM.CFG'), 'wb') as f:
            f.write(''.join(l + '\r\n' for l in lines).encode('cp437'))

    def msgform(self, line, env=None, program=None):
        full = {'PATH': '/usr/bin:/bin'}
        full.update(env or {})
        return subprocess.run([program or msgform()] + line.split(), cwd=self.door, env=full,
                              capture_output=True, timeout=60)

    def posted(self, base):
        path = os.path.join(self.data, base + '.posted.jsonl')
        if not os.path.exists(path):
            return []
        with open(path) as f:
            return [json.loads(l) for l in f]

    def oputil_posted(self):
        path = os.path.join(self.enigma, 'db', 'standin-posted.jsonl')
        if not os.path.exists(path):
            return []
        with open(path, encoding='utf-8') as f:
            return [json.loads(l) for l in f]

    def enigma_rows(self):
        db = sqlite3.connect(self.database)
        rows = db.execute('SELECT area_tag, to_user_name, from_user_name, subject, message,'
                          ' message_uuid, modified_timestamp FROM message ORDER BY message_id').fetchall()
        db.close()
        return rows


class HostTargets(unittest.TestCase):
    def setUp(self):
        root = tempfile.mkdtemp(prefix='norvx-hosts-')
        self.addCleanup(shutil.rmtree, root, True)
        self.h = Hosts(root)

    def assertRefused(self, r, *words, status=1):
        """Exit 1 (may pass later) or 3 (refused for good), and one line on
        standard error naming the trouble."""
        self.assertEqual(r.returncode, status, r.stderr)
        lines = r.stderr.decode('utf-8', 'replace').splitlines()
        self.assertEqual(len(lines), 1, lines)
        for w in words:
            self.assertIn(w, lines[0])
        self.assertTrue(lines[0].endswith('nothing posted' if status == 1 else 'nothing posted, for good'),
                        lines[0])

    def test_synchronet_private_mail_finds_the_users_number(self):
        # cron's environment: no HOSTNAME; a zone smbutil cannot name.
        r = self.h.msgform('/LTR:reminder.out /MSG:sync /PRI /NET /TO:PAT CALLER',
                           env={'TZ': 'CET-1'})
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(r.stderr, b'')
        [mail] = self.h.posted('mail')
        # User 2 is deleted; user 3 has the real name. Mail is addressed by alias and number.
        self.assertEqual((mail['to'], mail['toExt'], mail['from'], mail['fromExt'], mail['subject']),
                         ('Patsy', '3', 'Norvex Reminders', '0', 'Reminder'))
        self.assertEqual(mail['text'].encode('latin-1'), LETTER_BYTES)  # stored as given
        self.assertEqual(mail['charset'], 'CP437')
        self.assertEqual((mail['zone'], mail['msgidHost']), ('+0100', socket.gethostname()))
        self.assertEqual(self.h.posted('subs/general'), [])

    def test_synchronet_public_reminders_go_into_the_sub_board_every_month(self):
        for _ in range(2):  # the same monthly text again is no duplicate to refuse
            r = self.h.msgform('/LTR:reminder.out /MSG:SYNC /NET /TO:ALL')
            self.assertEqual(r.returncode, 0, r.stderr)
        posted = self.h.posted('subs/general')
        self.assertEqual([(m['to'], m['from'], m['subject']) for m in posted],
                         [('ALL', 'Norvex Reminders', 'Reminder')] * 2)
        self.assertNotIn('toExt', posted[0])
        self.assertEqual(self.h.posted('mail'), [])

    def test_synchronet_refusals_say_whether_waiting_helps(self):
        r = self.h.msgform('/LTR:reminder.out /MSG:SYNC /PRI /NET /TO:Nobody Known')
        self.assertRefused(r, 'no Synchronet user named "Nobody Known"', status=3)
        # A base smbutil found locked: it says so and still exits 0.
        open(os.path.join(self.h.data, 'subs', 'general.locked'), 'w').close()
        r = self.h.msgform('/LTR:reminder.out /MSG:SYNC /NET /TO:ALL')
        self.assertRefused(r, 'smbutil did not post (exit 0): Error -202')
        # A sub-board whose files are not there: its base may come.
        self.h.configure(['SYNC = synchronet:nosuch', 'synchronet.smbutil = ' +
                          os.path.join(STANDINS, 'smbutil'), 'synchronet.data = ' + self.h.data])
        r = self.h.msgform('/LTR:reminder.out /MSG:SYNC /NET /TO:ALL')
        self.assertRefused(r, 'smbutil did not post (exit 1)', 'nosuch.shd')
        # One that Synchronet's msgs.ini does not have: no wait makes it.
        ctrl = os.path.join(os.path.dirname(self.h.data), 'ctrl')
        os.mkdir(ctrl)
        with open(os.path.join(ctrl, 'msgs.ini'), 'w') as f:
            f.write('[grp:Local]\n\tcode_prefix=\n[sub:Local:GENERAL]\n\tname=General\n')
        r = self.h.msgform('/LTR:reminder.out /MSG:SYNC /NET /TO:ALL')
        self.assertRefused(r, 'Synchronet has no sub-board "nosuch"', status=3)
        os.remove(os.path.join(ctrl, 'msgs.ini'))
        # One whose header file was never set up: smbutil says "Empty" and exits 0.
        open(os.path.join(self.h.data, 'subs', 'nosuch.shd'), 'wb').close()
        r = self.h.msgform('/LTR:reminder.out /MSG:SYNC /NET /TO:ALL')
        self.assertRefused(r, 'smbutil did not post (exit 0): Empty')
        self.assertEqual(self.h.posted('mail') + self.h.posted('subs/general'), [])

    def test_synchronet_mail_with_duplicate_checking_takes_the_same_text_again_and_for_another(self):
        # Last month's copy, this month's, and the same words for the sysop:
        # "SYSOP" is user 1 when no user has that name.
        for to in ('PAT CALLER', 'PAT CALLER', 'SYSOP'):
            r = self.h.msgform('/LTR:reminder.out /MSG:SYNC /PRI /NET /TO:' + to)
            self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual([(m['to'], m['toExt']) for m in self.h.posted('mail')],
                         [('Patsy', '3'), ('Patsy', '3'), ('Sam', '1')])

    def test_a_tool_that_floods_its_output_leaves_msgform_small(self):
        # A broken smbutil writing 512 MB of zeros: msgform keeps a head of it.
        flood = os.path.join(self.h.root, 'smbutil')
        with open(flood, 'w') as f:
            f.write('#!/bin/sh\nhead -c 536870912 /dev/zero >&2\nhead -c 536870912 /dev/zero\n')
        os.chmod(flood, 0o755)
        self.h.configure(['SYNC = synchronet:general', 'synchronet.smbutil = ' + flood,
                          'synchronet.data = ' + self.h.data])
        peak = os.path.join(self.h.root, 'peak')
        r = subprocess.run(['/usr/bin/time', '-o', peak, '-f', '%M', msgform(), '/LTR:reminder.out',
                            '/MSG:SYNC', '/NET', '/TO:ALL'], cwd=self.h.door,
                           env={'PATH': '/usr/bin:/bin'}, capture_output=True, timeout=120)
        self.assertRefused(r, 'smbutil did not post (exit 0): ???')
        self.assertLess(len(r.stderr), 400)
        with open(peak) as f:
            self.assertLess(int(f.read().split()[-1]), 32 * 1024)  # kilobytes

    def test_enigma_sysop_and_accented_recipients_are_found(self):
        # ENiGMA½ has no user "SYSOP": the reminder goes to user 1 by name.
        r = self.h.msgform('/LTR:reminder.out /MSG:ENIGMA /PRI /NET /TO:SYSOP')
        self.assertEqual(r.returncode, 0, r.stderr)
        # The command line holds code page 437, as REMIND.DAT does.
        r = subprocess.run([msgform(), '/LTR:reminder.out', '/MSG:ENIGMA', '/PRI', '/NET',
                            '/TO:No\x89l'.encode('latin-1')], cwd=self.h.door, env={'PATH': '/usr/bin:/bin'},
                           capture_output=True, timeout=60)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual([(m['to'], m['localToUserId']) for m in self.h.oputil_posted()],
                         [('samsys', 1), ('No\u00ebl', 3)])
        r = subprocess.run([msgform(), '/LTR:reminder.out', '/MSG:ENIGMA', '/NET', b'/TO:No\x89l'],
                           cwd=self.h.door, env={'PATH': '/usr/bin:/bin'}, capture_output=True, timeout=60)
        self.assertEqual(r.returncode, 0, r.stderr)
        [row] = self.h.enigma_rows()
        self.assertEqual(row[1], 'No\u00ebl')  # sqlite3 would fail on bytes that are not UTF-8

    def test_a_repeated_posting_id_is_one_message_where_the_base_can_hold_it(self):
        line = '/LTR:reminder.out /MSG:ENIGMA /NET /TO:ALL'
        first = {'NORVX_POSTING_ID': '20260305-0123456789abcdef', 'TZ': 'UTC'}
        for env in (first, dict(first, TZ='Europe/Berlin')):  # the retry runs at another time
            r = self.h.msgform(line, env=env)
            self.assertEqual((r.returncode, r.stderr), (0, b''))
        r = self.h.msgform(line, env={'NORVX_POSTING_ID': '20260405-0123456789abcdef'})
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(len(self.h.enigma_rows()), 2)
        # An id of another shape is no id: posted as without one.
        for _ in range(2):
            r = self.h.msgform(line, env={'NORVX_POSTING_ID': 'not an id'})
            self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(len(self.h.enigma_rows()), 4)
        self.assertEqual(self.h.oputil_posted(), [])

    def test_enigma_private_reminder_through_oputil(self):
        r = self.h.msgform('/LTR:reminder.out /MSG:ENIGMA /PRI /NET /TO:PAT CALLER')
        self.assertEqual(r.returncode, 0, r.stderr)
        [m] = self.h.oputil_posted()
        self.assertEqual((m['to'], m['from'], m['subject'], m['areaTag'], m['localToUserId']),
                         ('PAT CALLER', 'Norvex Reminders', 'Reminder', 'private_mail', 2))
        # Code page 437 became UTF-8; the tool trims the body's last line end.
        self.assertEqual(m['body'], '\r\n'.join(LETTER))
        self.assertEqual(self.h.enigma_rows(), [])

    def test_enigma_public_reminder_into_its_database(self):
        # Paths in MSGFORM.CFG may be relative to the door's directory.
        os.symlink(self.h.enigma, os.path.join(self.h.door, 'enigma'))
        self.h.configure(['ENIGMA = enigma:general', 'enigma.oputil = enigma/oputil.js'])
        r = self.h.msgform('/LTR:reminder.out /MSG:ENIGMA /NET /TO:ALL', env={'TZ': 'UTC'})
        self.assertEqual(r.returncode, 0, r.stderr)
        [(area, to, sender, subject, body, uuid, when)] = self.h.enigma_rows()
        self.assertEqual((area, to, sender, subject), ('general', 'ALL', 'Norvex Reminders', 'Reminder'))
        self.assertEqual(body, ''.join(l + '\r\n' for l in LETTER))
        self.assertRegex(uuid, r'^[0-9a-f]{8}-[0-9a-f]{4}-5[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$')
        self.assertRegex(when, r'^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.000\+00:00$')
        self.assertEqual(self.h.oputil_posted(), [])

    def test_enigma_refusals_say_whether_waiting_helps(self):
        # The tool's own refusal, although it exits 0.
        r = self.h.msgform('/LTR:reminder.out /MSG:ENIGMA /PRI /NET /TO:Nobody Known')
        self.assertRefused(r, 'oputil.js did not post (exit 0): User "Nobody Known" does not exist.',
                           status=3)
        # An area ENiGMA½ does not have would hold a message nobody reads.
        self.h.configure(['ENIGMA = enigma:genral',
                          'enigma.oputil = ' + os.path.join(self.h.enigma, 'oputil.js')])
        r = self.h.msgform('/LTR:reminder.out /MSG:ENIGMA /NET /TO:ALL')
        self.assertRefused(r, 'ENiGMA has no message area "genral"', status=3)
        self.h.configure(['ENIGMA = enigma:general', 'enigma.private_area = gone',
                          'enigma.oputil = ' + os.path.join(self.h.enigma, 'oputil.js')])
        r = self.h.msgform('/LTR:reminder.out /MSG:ENIGMA /PRI /NET /TO:Pat Caller')
        self.assertRefused(r, 'Area "gone" does not exist', status=3)
        # A database that is not where the sysop said.
        self.h.configure(['ENIGMA = enigma:general',
                          'enigma.oputil = ' + os.path.join(self.h.enigma, 'oputil.js'),
                          'enigma.database = ' + os.path.join(self.h.root, 'none.sqlite3')])
        r = self.h.msgform('/LTR:reminder.out /MSG:ENIGMA /NET /TO:ALL')
        self.assertRefused(r, 'cannot open')
        self.assertFalse(os.path.exists(os.path.join(self.h.root, 'none.sqlite3')))
        # A msgform copied away from the program that writes the database.
        alone = os.path.join(self.h.root, 'alone', 'msgform')
        os.makedirs(os.path.dirname(alone))
        shutil.copy(msgform(), alone)
        self.h.configure(['ENIGMA = enigma:general',
                          'enigma.oputil = ' + os.path.join(self.h.enigma, 'oputil.js')])
        r = self.h.msgform('/LTR:reminder.out /MSG:ENIGMA /NET /TO:ALL', program=alone)
        self.assertRefused(r, 'cannot start ', 'msgform-enigma: No such file or directory')
        self.assertEqual((self.h.enigma_rows(), self.h.oputil_posted()), ([], []))

    def test_configuration_errors_post_nothing(self):
        cases = [
            (['MAIN = squish:/msgs/MAIN'], {}, 'MSGFORM.CFG line 1: "squish:/msgs/MAIN" is no kind:where'),
            (['MAIN = enigma:general'], {}, 'does not say where oputil.js lies'),
            (['MAIN = synchronet:general'], {}, 'does not say where smbutil and the data lie'),
            (['MAIN = enigma:general', 'enigma.oputil = /nonexistent/oputil.js'], {},
             'cannot start node /nonexistent/oputil.js: No such file or directory'),
            (['MAIN = synchronet:general', 'synchronet.smbutil = /nonexistent/smbutil',
              'synchronet.data = /nonexistent'], {}, 'cannot read /nonexistent/user/user.tab'),
            (None, {'MSGFORM_TARGETS': '/nonexistent/targets.cfg'}, 'cannot read /nonexistent/targets.cfg'),
        ]
        for lines, env, words in cases:
            if lines:
                self.h.configure(lines)
            r = self.h.msgform('/LTR:reminder.out /MSG:MAIN /PRI /NET /TO:PAT CALLER', env=env)
            self.assertRefused(r, words)
        r = self.h.msgform('/LTR:reminder.out /MSG:MAIN /NET /TO:ALL')
        self.assertRefused(r, 'cannot start /nonexistent/smbutil: No such file or directory')
        self.assertFalse(os.path.exists(os.path.join(self.h.door, 'MAIN.jhr')))

    def test_bases_without_a_line_stay_jam_and_a_jam_line_names_the_place(self):
        elsewhere = os.path.join(self.h.root, 'msgs')
        os.mkdir(elsewhere)
        self.h.configure(['OLD = jam:' + os.path.join(elsewhere, 'OldBase'), 'ENIGMA = enigma:general'])
        for line in ('/LTR:reminder.out /MSG:MAIN /PRI /NET /TO:Pat Caller',
                     '/LTR:reminder.out /MSG:MAIN /NET /TO:ALL',
                     '/LTR:reminder.out /MSG:old /NET /TO:ALL'):
            r = self.h.msgform(line)
            self.assertEqual(r.returncode, 0, r.stderr)
        main = read_base(os.path.join(self.h.door, 'MAIN'))['messages']
        self.assertEqual([(m['to'], m['private']) for m in main], [('Pat Caller', True), ('ALL', False)])
        self.assertEqual(main[0]['text'], ''.join(l + '\n' for l in LETTER))
        self.assertEqual(len(read_base(os.path.join(elsewhere, 'OldBase'))['messages']), 1)


class NightlyRunOnTheHosts(unittest.TestCase):
    """NORVXMSG from a cron job's bare environment: MSGFORM on PATH, the
    door's MSGFORM.CFG sending one base to each host."""

    def test_due_reminders_reach_both_hosts_and_a_refused_one_is_logged_apart(self):
        s, root, env = night_scratch(self, 'norvx-hosts-')
        h = Hosts(root, door=s.dir)
        s.configure(base='ENIGMA')
        today = '03-05-2026'
        records = [record(today, command('Pat Caller', 'ENIGMA'), 'Dentist at 10'),
                   record(today, command('ALL', 'ENIGMA'), 'Board meeting'),
                   record(today, command('PAT CALLER', 'SYNC'), 'Dentist at 11'),
                   record(today, command('ALL', 'SYNC'), 'Board meeting'),
                   record('03-06-2026', command('ALL', 'SYNC'), 'tomorrow')]
        write_reminders(s, records)
        started = local_now().replace(' ', 'T')
        r = night(s, env)
        ended = local_now().replace(' ', 'T')
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(r.stderr, b'')

        [private] = h.oputil_posted()
        self.assertEqual((private['to'], private['areaTag']), ('Pat Caller', 'private_mail'))
        self.assertEqual(private['body'], letter('ENGLISH', 'Dentist at 10').strip())
        [public] = h.enigma_rows()
        self.assertEqual((public[0], public[1]), ('general', 'ALL'))
        self.assertEqual(public[4], letter('ENGLISH', 'Board meeting'))
        # msgform's own clock: the poster's is faked.
        self.assertTrue(started <= public[6][:19] <= ended, (started, public[6], ended))
        [mail] = h.posted('mail')
        self.assertEqual((mail['to'], mail['toExt']), ('Patsy', '3'))
        self.assertEqual(mail['text'].encode('latin-1'), letter('ENGLISH', 'Dentist at 11').encode('cp437'))
        [sub] = h.posted('subs/general')
        self.assertEqual(sub['to'], 'ALL')
        self.assertEqual(s.read('REMIND.DAT'), records[4])


if __name__ == '__main__':
    unittest.main()
