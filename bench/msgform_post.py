#!/usr/bin/python3
"""Posting 1,000 due reminders into one JAM base, program start included:
msgform run 1,000 times as a real process, and a NORVXMSG pass over a
REMIND.DAT of 1,000 reminders due today that runs msgform for each.
Limit: under 5 ms per reminder, both ways. Then msgform beside /bin/true,
the floor of any program start: 1,000 pairs started the same way
(posix_spawn), one after the other, each post a new message with an id
of its own. Limit: the median post within 1.2 times the median /bin/true.
NORVX_BENCH_MSGFORM names the msgform to run (the build's by default);
NORVX_BENCH_QUICK=1 posts 20 times each way."""

import datetime
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'e2e'))
from harness import build_dir  # noqa: E402

LIMIT_MS = 5.0
COUNT = 20 if os.environ.get('NORVX_BENCH_QUICK') == '1' else 1000
LETTER = ''.join(l + '\r\n' for l in ['NORVEX', 'Your reminder', '', 'Dentist at 10', '---',
                                      '* NORVEX *'])
CFG = 'DOOR.SYS\r\nBench BBS\r\nPat\r\nSysop\r\nMAIN\r\nENGLISH\r\nU\r\n100\r\nY\r\nN\r\n'


def msgform():
    return os.environ.get('NORVX_BENCH_MSGFORM') or os.path.join(build_dir(), 'msgform', 'msgform')


def jam_messages(base):
    if not os.path.exists(base + '.jdx'):
        return 0
    with open(base + '.jdx', 'rb') as f:
        return len(f.read()) // 8


def direct(directory):
    with open(os.path.join(directory, 'REMINDER.OUT'), 'w', newline='') as f:
        f.write(LETTER)
    started = time.perf_counter()
    for i in range(COUNT):
        env = dict(os.environ, NORVX_POSTING_ID='20260305-%016x' % i)
        subprocess.run([msgform(), '/LTR:reminder.out', '/MSG:DIRECT', '/PRI', '/NET',
                        '/TO:Pat', 'Caller', str(i)], cwd=directory, env=env, check=True)
    elapsed = time.perf_counter() - started
    posted = jam_messages(os.path.join(directory, 'DIRECT'))
    if posted != COUNT:
        raise SystemExit('msgform run %d times posted %d messages' % (COUNT, posted))
    return elapsed * 1000 / COUNT


def through_poster(directory):
    for f in glob.glob(os.path.join(build_dir(), 'languages', 'ENGLISH.*')):
        shutil.copy(f, directory)
    with open(os.path.join(directory, 'NORVX.CFG'), 'w', newline='') as f:
        f.write(CFG)
    bindir = os.path.join(directory, 'bin')
    os.mkdir(bindir)
    os.symlink(msgform(), os.path.join(bindir, 'MSGFORM'))
    today = datetime.date.today().strftime('%m-%d-%Y')
    with open(os.path.join(directory, 'REMIND.DAT'), 'w', newline='') as f:
        for i in range(COUNT):
            f.write('%s\r\nENGLISH\r\nMSGFORM /LTR:reminder.out /MSG:MAIN /PRI /NET /TO:Pat %d\r\n'
                    'Reminder number %d\r\n' % (today, i, i))
    env = dict(os.environ, PATH=bindir + ':/usr/bin:/bin', NORVX_CONSOLE='none')
    started = time.perf_counter()
    subprocess.run([os.path.join(build_dir(), 'poster', 'norvxmsg')], cwd=directory, env=env,
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, check=True)
    elapsed = time.perf_counter() - started
    posted = jam_messages(os.path.join(directory, 'MAIN'))
    if posted != COUNT:
        raise SystemExit('the pass posted %d of %d reminders' % (posted, COUNT))
    return elapsed * 1000 / COUNT


FLOOR_RATIO = 1.2


def spawned_ms(argv, env):
    started = time.perf_counter()
    pid = os.posix_spawn(argv[0], argv, env)
    _, status = os.waitpid(pid, 0)
    elapsed = (time.perf_counter() - started) * 1000
    if os.waitstatus_to_exitcode(status) != 0:
        raise SystemExit('%s failed (status %d)' % (argv[0], status))
    return elapsed


def median(values):
    return sorted(values)[len(values) // 2]


def beside_true(directory):
    with open(os.path.join(directory, 'REMINDER.OUT'), 'w', newline='') as f:
        f.write(LETTER)
    os.chdir(directory)
    floor, posts = [], []
    for i in range(COUNT):
        floor.append(spawned_ms(['/bin/true'], dict(os.environ)))
        env = dict(os.environ, NORVX_POSTING_ID='20260306-%016x' % i)
        posts.append(spawned_ms([msgform(), '/LTR:reminder.out', '/MSG:PAIRS', '/PRI', '/NET',
                                 '/TO:Pat Caller'], env))
    if jam_messages(os.path.join(directory, 'PAIRS')) != COUNT:
        raise SystemExit('the paired posts did not all reach the base')
    return median(floor), median(posts)


def main():
    status = 0
    directory = tempfile.mkdtemp(prefix='norvx-bench-')
    here = os.getcwd()
    try:
        floor, post = beside_true(directory)
    finally:
        os.chdir(here)
        shutil.rmtree(directory, ignore_errors=True)
    print('msgform beside /bin/true: post %.3f ms, /bin/true %.3f ms, %.2fx (limit %.1fx)'
          % (post, floor, post / floor, FLOOR_RATIO))
    if post / floor > FLOOR_RATIO:
        status = 1
    for name, run in (('msgform run {:,} times'.format(COUNT), direct),
                      ('norvxmsg pass posting {:,} reminders through msgform'.format(COUNT),
                       through_poster)):
        directory = tempfile.mkdtemp(prefix='norvx-bench-')
        try:
            per = run(directory)
        finally:
            shutil.rmtree(directory, ignore_errors=True)
        print('%s into one JAM base: %.2f ms per reminder (limit %.0f ms)' % (name, per, LIMIT_MS))
        if per >= LIMIT_MS:
            status = 1
    return status


if __name__ == '__main__':
    sys.exit(main())
