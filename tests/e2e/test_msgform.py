"""msgform run as the poster runs it (a real process, arguments split at
blanks), its messages read back by an independent JAM reader."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from msgform_jam import files_of, local_now, msgform, read_base, written  # noqa: E402

LETTER_LINES = ['NORVEX', 'A reminder for you \u2554\u2550\u2557', '', 'Dentist at 10', '---',
                '* NORVEX *']


class Msgform(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix='norvx-msgform-')
        self.addCleanup(shutil.rmtree, self.dir, True)
        # The poster writes REMINDER.OUT; the stored line names reminder.out.
        with open(os.path.join(self.dir, 'REMINDER.OUT'), 'wb') as f:
            f.write(''.join(l + '\r\n' for l in LETTER_LINES).encode('cp437'))

    def run_msgform(self, line, env=None):
        full_env = dict(os.environ)
        full_env.update(env or {})
        argv = [msgform()] + line.split()
        return subprocess.run(argv, cwd=self.dir, env=full_env, capture_output=True, timeout=30)

    def test_private_and_public_messages_read_back(self):
        started = local_now()
        r = self.run_msgform('/LTR:reminder.out /MSG:MAIN /PRI /NET /TO:Pat  Q  Caller')
        ended = local_now()
        self.assertEqual(r.returncode, 0, r.stderr)
        r = self.run_msgform('/LTR:reminder.out /MSG:MAIN /NET /TO:ALL')
        self.assertEqual(r.returncode, 0, r.stderr)
        for ext in ('.jhr', '.jdt', '.jdx', '.jlr'):
            self.assertTrue(os.path.exists(os.path.join(self.dir, 'MAIN' + ext)), ext)

        base = read_base(os.path.join(self.dir, 'MAIN'))
        self.assertEqual(base['fixed']['signature'], 'JAM\0')
        self.assertEqual(base['fixed']['activemsgs'], 2)
        self.assertEqual(base['fixed']['basemsgnum'], 1)
        self.assertEqual(base['fixed']['modcounter'], 2)
        first, second = base['messages']
        text = ''.join(l + '\n' for l in LETTER_LINES)  # the reader turns CR into LF
        self.assertEqual((first['number'], first['from'], first['to'], first['subj'],
                          first['private'], first['text']),
                         (1, 'Norvex Reminders', 'Pat Q Caller', 'Reminder', True, text))
        self.assertEqual((second['number'], second['to'], second['private'], second['text']),
                         (2, 'ALL', False, text))
        for m in base['messages']:
            self.assertEqual(m['toCrc'], m['crcOfTo'])  # the index keys on the receiver
            self.assertEqual(m['kludges'], ['CHRS: CP437 2'])
            self.assertEqual(m['dateProcessed'], m['dateWritten'])
        self.assertTrue(started <= written(first) <= ended, (started, written(first), ended))

    def test_where_a_base_name_lies(self):
        bases = os.path.join(self.dir, 'Msgs')
        os.makedirs(os.path.join(bases, 'Echo'))
        # A bare name: in MSGFORM_BASEDIR.
        r = self.run_msgform('/LTR:REMINDER.OUT /MSG:LOCAL /NET /TO:ALL',
                             env={'MSGFORM_BASEDIR': bases})
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(len(read_base(os.path.join(bases, 'LOCAL'))['messages']), 1)
        # A DOS path, its drive mapped and its directories matched blind to case.
        r = self.run_msgform('/LTR:reminder.out /MSG:C:\\MSGS\\ECHO\\Sysop /PRI /NET /TO:Sam',
                             env={'NORVX_DRIVE_C': self.dir, 'MSGFORM_BASEDIR': '/nonexistent'})
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(read_base(os.path.join(bases, 'Echo', 'Sysop'))['messages'][0]['to'], 'Sam')

    def test_a_base_that_is_no_jam_base_is_refused_untouched(self):
        base = os.path.join(self.dir, 'MAIN')
        with open(base + '.jhr', 'wb') as f:
            f.write(b'\x00' * 2048)
        with open(base + '.jdt', 'wb') as f:
            f.write(b'someone else\'s data')
        before = files_of(base)
        r = self.run_msgform('/LTR:reminder.out /MSG:MAIN /PRI /NET /TO:Pat')
        self.assertEqual(r.returncode, 1)
        self.assertIn(b'not a JAM message base', r.stderr)
        self.assertIn(b'nothing posted', r.stderr)
        self.assertEqual(files_of(base), before)

    def test_a_missing_letter_or_a_broken_line_posts_nothing(self):
        os.remove(os.path.join(self.dir, 'REMINDER.OUT'))
        r = self.run_msgform('/LTR:reminder.out /MSG:MAIN /PRI /NET /TO:Pat')
        self.assertEqual(r.returncode, 1)
        self.assertIn(b'cannot read the letter reminder.out', r.stderr)
        r = self.run_msgform('/LTR:reminder.out /MSG:MAIN /PRI /NET')
        self.assertEqual(r.returncode, 2)
        self.assertIn(b'no receiver given', r.stderr)
        self.assertEqual(os.listdir(self.dir), [])

    def test_help_version_and_usage_faults(self):
        for line in ('--help', '/?'):
            r = self.run_msgform(line)
            self.assertEqual(r.returncode, 0, line)
            self.assertIn(b'/LTR:letter', r.stdout)
            self.assertIn(b'MSGFORM.CFG', r.stdout)
            self.assertIn(b'3 refused\nfor good', r.stdout)
            self.assertIn(b'NORVX_POSTING_ID', r.stdout)
        r = self.run_msgform('--version')
        self.assertEqual(r.returncode, 0)
        self.assertRegex(r.stdout, rb'^msgform \(Norvex\) \d')
        for line in ('--bogus', '/LTR:reminder.out /MSG:MAIN /X /TO:Pat'):
            r = self.run_msgform(line)
            self.assertEqual(r.returncode, 2, line)
            self.assertIn(b'usage: msgform', r.stderr)
            self.assertEqual(len(r.stderr.splitlines()), 1, r.stderr)  # the poster logs one line
        self.assertEqual(sorted(os.listdir(self.dir)), ['REMINDER.OUT'])

    def test_a_posting_id_is_the_messages_msgid_and_a_repeat_is_posted_once(self):
        line = '/LTR:reminder.out /MSG:MAIN /PRI /NET /TO:Pat Caller'
        ident = '20260305-0123456789abcdef'
        for _ in range(2):  # the second as after a poster killed before it noted the first
            r = self.run_msgform(line, env={'NORVX_POSTING_ID': ident})
            self.assertEqual((r.returncode, r.stdout, r.stderr), (0, b'', b''))
        r = self.run_msgform(line, env={'NORVX_POSTING_ID': '20260405-0123456789abcdef'})
        self.assertEqual(r.returncode, 0, r.stderr)
        # Values of another shape are no id: posted each time, without a MSGID.
        for bad in ('', 'a b', 'x' * 65, '../../etc', '20260305-01234\u00e9'):
            r = self.run_msgform(line, env={'NORVX_POSTING_ID': bad})
            self.assertEqual(r.returncode, 0, (bad, r.stderr))
        got = read_base(os.path.join(self.dir, 'MAIN'))['messages']
        self.assertEqual([m['msgid'] for m in got[:2]], [ident, '20260405-0123456789abcdef'])
        self.assertEqual([m.get('msgid') for m in got[2:]], [None] * 5)
        self.assertEqual(len(got), 7)

    def test_letters_and_settings_that_are_no_plain_small_files_are_refused_at_once(self):
        letter = os.path.join(self.dir, 'REMINDER.OUT')
        os.remove(letter)
        os.mkfifo(letter)  # nobody writes it: an open that blocked would hang here
        r = self.run_msgform('/LTR:reminder.out /MSG:MAIN /PRI /NET /TO:Pat')
        self.assertEqual(r.returncode, 1)
        self.assertIn(b'is not a plain file', r.stderr)
        os.remove(letter)
        with open(letter, 'wb') as f:
            f.write(b'x' * 70000 + b'\r\n')
        r = self.run_msgform('/LTR:reminder.out /MSG:MAIN /PRI /NET /TO:Pat')
        self.assertEqual(r.returncode, 1)
        self.assertIn(b'is larger than 65536 bytes', r.stderr)
        os.remove(letter)
        with open(letter, 'wb') as f:
            f.write(b'Dentist\r\n')
        os.mkfifo(os.path.join(self.dir, 'MSGFORM.CFG'))
        r = self.run_msgform('/LTR:reminder.out /MSG:MAIN /PRI /NET /TO:Pat')
        self.assertEqual(r.returncode, 1)
        self.assertIn(b'MSGFORM.CFG is not a plain file', r.stderr)
        # A link to a MSGFORM.CFG that is gone would make every base JAM.
        os.remove(os.path.join(self.dir, 'MSGFORM.CFG'))
        os.symlink('/nonexistent/MSGFORM.CFG', os.path.join(self.dir, 'MSGFORM.CFG'))
        r = self.run_msgform('/LTR:reminder.out /MSG:MAIN /PRI /NET /TO:Pat')
        self.assertEqual(r.returncode, 1)
        self.assertIn(b'MSGFORM.CFG: No such file or directory', r.stderr)
        for device in ('/dev/zero', '/dev/tty'):
            r = self.run_msgform('/LTR:reminder.out /MSG:MAIN /PRI /NET /TO:Pat',
                                 env={'MSGFORM_TARGETS': device})
            self.assertEqual(r.returncode, 1, device)
            self.assertEqual(len(r.stderr.splitlines()), 1, r.stderr)
        self.assertFalse(os.path.exists(os.path.join(self.dir, 'MAIN.jhr')))

    def test_killed_at_each_write_of_a_first_post_the_base_still_takes_posts(self):
        base = os.path.join(self.dir, 'MAIN')
        words = '/LTR:reminder.out /MSG:MAIN /PRI /NET /TO:Pat Caller'.split()
        trace = os.path.join(tempfile.mkdtemp(prefix='norvx-trace-'), 'calls')
        self.addCleanup(shutil.rmtree, os.path.dirname(trace), True)
        subprocess.run(['strace', '-qq', '-o', trace, '-e', 'trace=pwrite64', msgform()] + words,
                       cwd=self.dir, check=True, timeout=30)
        with open(trace) as f:
            writes = sum(1 for l in f if l.startswith('pwrite64('))
        self.assertGreaterEqual(writes, 4)  # text, header, index, header block at least
        for n in range(1, writes + 1):
            with self.subTest(killed_at_write=n):
                for ext in ('.jhr', '.jdt', '.jdx', '.jlr'):
                    if os.path.exists(base + ext):
                        os.remove(base + ext)
                killed = subprocess.run(
                    ['strace', '-qq', '-o', '/dev/null', '-e', 'trace=pwrite64',
                     '-e', 'inject=pwrite64:signal=KILL:when=%d' % n, msgform()] + words,
                    cwd=self.dir, capture_output=True, timeout=30)
                self.assertNotEqual(killed.returncode, 0)
                r = self.run_msgform('/LTR:reminder.out /MSG:MAIN /NET /TO:ALL')
                self.assertEqual(r.returncode, 0, r.stderr)
                got = read_base(base)
                self.assertEqual([m['to'] for m in got['messages']][-1], 'ALL')
                self.assertLessEqual(len(got['messages']), 2)
                self.assertEqual([m['number'] for m in got['messages']],
                                 list(range(1, len(got['messages']) + 1)))


if __name__ == '__main__':
    unittest.main()
