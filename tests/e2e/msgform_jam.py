"""msgform run as a real process, and JAM bases read back by an independent
reader: the npm package fidonet-jam under Node.js (tests/jam-reader,
installed by scripts/setup-deps.sh). Shared by the test_msgform*.py scripts."""

import datetime
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
from harness import build_dir  # noqa: E402

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
READER = os.path.join(REPO, 'tests', 'jam-reader', 'read-jam.js')


def msgform():
    return os.path.join(build_dir(), 'msgform', 'msgform')


def read_base(base):
    """The base at `base` (path without extension) as the reader sees it:
    {'fixed': {...}, 'messages': [{'from', 'to', 'subj', 'private', 'text', ...}]}."""
    if not os.path.isdir(os.path.join(REPO, 'tests', 'jam-reader', 'node_modules')):
        raise AssertionError('the JAM reader is not installed: run scripts/setup-deps.sh')
    out = subprocess.run(['node', READER, base], capture_output=True, check=True, timeout=60)
    return json.loads(out.stdout.decode('utf-8'))


def written(message):
    """DateWritten as the local date and time it stands for."""
    return datetime.datetime.fromtimestamp(message['dateWritten'], datetime.timezone.utc) \
        .strftime('%Y-%m-%d %H:%M:%S')


# The letter the host tests post, with box characters of code page 437.
LETTER = ['NORVEX', 'A reminder for you \u2554\u2550\u2557', '', 'Dentist at 10', '---',
          '* NORVEX *']
LETTER_BYTES = ''.join(l + '\r\n' for l in LETTER).encode('cp437')


def letter_door(root, door=None):
    """The door's directory (ROOT/door unless given) holding REMINDER.OUT."""
    door = door or os.path.join(root, 'door')
    os.makedirs(door, exist_ok=True)
    with open(os.path.join(door, 'REMINDER.OUT'), 'wb') as f:
        f.write(LETTER_BYTES)
    return door


def local_now():
    """The local time to the second, as msgform stamps a message: by the
    machine's clock, which faketime does not reach in a static program."""
    return datetime.datetime.now().strftime('%Y-%m-%d %H:%M:%S')


def files_of(base):
    """The four files' bytes (None when missing), to show a base untouched."""
    found = {}
    for ext in ('.jhr', '.jdt', '.jdx', '.jlr'):
        path = base + ext
        found[ext] = None
        if os.path.exists(path):
            with open(path, 'rb') as f:
                found[ext] = f.read()
    return found


def link_as_msgform(directory):
    """Puts msgform on a PATH directory under the name MSGFORM, as a sysop does."""
    os.symlink(msgform(), os.path.join(directory, 'MSGFORM'))


def cron_environment(root, home):
    """A cron job's bare environment whose PATH holds MSGFORM (in ROOT/bin)."""
    bin_dir = os.path.join(root, 'bin')
    os.mkdir(bin_dir)
    link_as_msgform(bin_dir)
    return {'PATH': bin_dir + ':/usr/bin:/bin', 'HOME': home, 'LOGNAME': 'bbs',
            'SHELL': '/bin/sh', 'TZ': 'UTC'}


def recognises_repeats(program=None):
    """Whether msgform posts a letter only once when given one occurrence
    identity twice (NORVX_POSTING_ID), tried in a scratch base."""
    import shutil
    import tempfile
    where = tempfile.mkdtemp(prefix='norvx-repeat-')
    try:
        with open(os.path.join(where, 'reminder.out'), 'w') as f:
            f.write('a letter\r\n')
        env = dict(os.environ, MSGFORM_BASEDIR=where, NORVX_POSTING_ID='20260305-0123456789abcdef')
        for _ in range(2):
            subprocess.run([program or msgform(), '/LTR:reminder.out', '/MSG:PROBE', '/NET', '/TO:ALL'],
                           cwd=where, env=env, capture_output=True, timeout=30)
        return len(read_base(os.path.join(where, 'PROBE'))['messages']) == 1
    finally:
        shutil.rmtree(where, True)
