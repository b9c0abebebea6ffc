"""A door's directory and a host's root beside it, and NORVXMSG run on the
night of 2026-03-05 from a cron job's bare environment (MSGFORM on PATH)."""

import shutil
import subprocess
import tempfile

from door_session import Scratch
from msgform_jam import cron_environment
from test_poster import norvxmsg


def night_scratch(test, prefix):
    """(door scratch, host root, cron environment), removed after `test`."""
    s = Scratch()
    test.addCleanup(s.remove)
    root = tempfile.mkdtemp(prefix=prefix)
    test.addCleanup(shutil.rmtree, root, True)
    return s, root, cron_environment(root, s.dir)


def write_reminders(s, records):
    with open(s.path('REMIND.DAT'), 'wb') as f:
        f.write(''.join(records).encode('cp437'))


def night(s, env, at='02:00:00'):
    """One pass at `at` on 2026-03-05, the poster's clock faked."""
    return subprocess.run(['faketime', '-f', '@2026-03-05 ' + at, norvxmsg()], cwd=s.dir, env=env,
                          stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
