#!/usr/bin/python3
"""REMIND.DAT as it grows: 1,000, 100,000 and 1,000,000 reminders, 1% of
them due today.

Peak memory (the largest resident set) of a poster pass and of a caller's
own review that deletes one reminder, for each size. Limit: the peak of
the biggest file is at most the smallest's plus 8 MB, for both programs
(the memory does not grow with the file).

Time of the poster pass at 1,000,000 reminders with 1% due, MSGFORM a
trivial program, side by side with a short one-process Python script and
awk doing the same steps (letter, log line, MSGFORM run for each due one,
then the file rewritten without the dated ones posted), as ratios: the
wall time, and the processor time of the pass's own process, which leaves
out the MSGFORM processes themselves (perf stat --no-inherit).
Limit: the poster's own processor time at most 0.5x the Python script's.

Every pass must leave REMIND.DAT without the reminders it posted and with
all the others, or the benchmark fails. NORVX_BENCH_POSTER names the
poster to run (the build's norvxmsg by default); NORVX_BENCH_QUICK=1 takes
small files and one run, to show that a broken poster fails it."""

import datetime
import glob
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'e2e'))
from door_session import Scratch, command, leave, to_menu  # noqa: E402
from harness import Door, build_dir  # noqa: E402

QUICK = os.environ.get('NORVX_BENCH_QUICK') == '1'
SIZES = (200, 400) if QUICK else (1_000, 100_000, 1_000_000)
TIMED = 400 if QUICK else 1_000_000
RUNS = 1 if QUICK else 3
GROWTH_LIMIT_KB = 8 * 1024
TIME = ['/usr/bin/time', '-f', '%M', '-o']
OWN_CPU = ['perf', 'stat', '--no-inherit', '-x,', '-e', 'task-clock', '-o']
CFG = 'DOOR.SYS\r\nBench BBS\r\nPat\r\nSysop\r\nMAIN\r\nENGLISH\r\nU\r\n100\r\nY\r\nN\r\n'
OWNER = 'Pat Caller'

# The same steps in one Python process.
PYTHON = r'''
import os, subprocess, sys
today = sys.argv[1]
day = today[3:5]
lines = open('REMIND.DAT', 'rb').read().decode('latin-1').split('\r\n')[:-1]
kept = []
with open('NORVX.LOG', 'a', newline='') as log:
    for i in range(0, len(lines), 4):
        date, language, cmd, message = lines[i:i + 4]
        head = date.split('-')
        dated = date == today
        if dated or (head[0] == 'ALL' and date[4:6] == day):
            open(language + '.cpl', 'rb').read()
            open(language + '.idx', 'rb').read()
            log.write('  Posted %s\r\n  %s\r\n' % (cmd[cmd.find('/TO:') + 4:], message))
            log.flush()
            with open('REMINDER.OUT', 'w', newline='') as f:
                f.write('NORVEX\r\n' + message + '\r\n')
            words = cmd.split()
            subprocess.run([words[0].lower()] + words[1:])
            os.unlink('REMINDER.OUT')
        if not dated:
            kept.append('\r\n'.join((date, language, cmd, message)) + '\r\n')
with open('REMIND.TMP', 'w', newline='') as f:
    f.write(''.join(kept))
os.rename('REMIND.TMP', 'REMIND.DAT')
'''

AWK = r'''
BEGIN { RS = "\r\n"; ORS = "\r\n"; day = substr(today, 4, 2) }
{ line[(NR - 1) % 4] = $0 }
(NR - 1) % 4 == 3 {
    d = line[0]; dated = (d == today)
    if (dated || (substr(d, 1, 4) == "ALL-" && substr(d, 5, 2) == day)) {
        getline x < (line[1] ".cpl"); close(line[1] ".cpl")
        print "  Posted " substr(line[2], index(line[2], "/TO:") + 4) ORS "  " line[3] >> "NORVX.LOG"
        fflush("NORVX.LOG")
        print "NORVEX" ORS line[3] > "REMINDER.OUT"; close("REMINDER.OUT")
        split(line[2], w, " "); cmd = tolower(w[1]); for (i = 2; i in w; i++) cmd = cmd " " w[i]
        system(cmd); system("rm -f REMINDER.OUT")
    }
    if (!dated) print line[0] ORS line[1] ORS line[2] ORS line[3] > "REMIND.TMP"
}
'''


def reminders(count, today, posted_gone=False):
    """1% dated today, the rest dated other days and months; one of the
    caller's own near the end. With `posted_gone`, the file as a pass
    leaves it: without those dated today."""
    stamp = today.strftime('%m-%d-%Y')
    out = []
    for n in range(count):
        due = n % 100 == 50
        if due and posted_gone:
            continue
        date = stamp if due else '%02d-%02d-1999' % (n % 12 + 1, n % 28 + 1)
        who = OWNER if n == count - 2 else 'USER %d' % n
        out.append('%s\r\nENGLISH\r\n%s\r\nReminder number %d for a caller of this board\r\n'
                   % (date, command(who), n))
    return ''.join(out).encode('ascii')


def prepare(directory):
    for f in glob.glob(os.path.join(build_dir(), 'languages', 'ENGLISH.*')):
        shutil.copy(f, directory)
    with open(os.path.join(directory, 'NORVX.CFG'), 'w', newline='') as f:
        f.write(CFG)
    for name in ('MSGFORM', 'msgform'):
        os.symlink('/bin/true', os.path.join(directory, name))
    return dict(os.environ, PATH=directory + ':' + os.environ.get('PATH', '/usr/bin:/bin'))


def run(argv, directory, env):
    """Wall time in ms and peak resident set in KB of one program, the peak
    as GNU time reports it (a copy of this big process never counts)."""
    peak = os.path.join(directory, 'peak')
    started = time.perf_counter()
    subprocess.run(TIME + [peak] + argv, cwd=directory, env=env, check=True,
                   stdout=subprocess.DEVNULL)
    elapsed = (time.perf_counter() - started) * 1000
    with open(peak) as f:
        return elapsed, int(f.read())


def timed(argv, directory, env):
    """Wall time and the process's own processor time (its children left
    out), both in ms."""
    out = os.path.join(directory, 'cpu')
    started = time.perf_counter()
    subprocess.run(OWN_CPU + [out] + argv, cwd=directory, env=env, check=True,
                   stdout=subprocess.DEVNULL)
    elapsed = (time.perf_counter() - started) * 1000
    with open(out) as f:
        own = [float(line.split(',')[0]) for line in f if 'task-clock' in line][0]
    return elapsed, own


def write(directory, data):
    with open(os.path.join(directory, 'REMIND.DAT'), 'wb') as f:
        f.write(data)
    log = os.path.join(directory, 'NORVX.LOG')
    if os.path.exists(log):
        os.unlink(log)


def check_pass(directory, count, today, who):
    """What a pass must leave: the dated reminders it posted gone, every
    other one kept as it was."""
    with open(os.path.join(directory, 'REMIND.DAT'), 'rb') as f:
        left = f.read()
    if left != reminders(count, today, posted_gone=True):
        raise SystemExit('%s left a REMIND.DAT of %d bytes, not the %d bytes of the reminders '
                         'it should keep' % (who, len(left), len(reminders(count, today, True))))


def door_review_peak(data):
    s = Scratch()
    try:
        s.configure(sysop_level=100)
        s.caller(OWNER, 10)
        with open(s.path('REMIND.DAT'), 'wb') as f:
            f.write(data)
        out = s.path('peak')
        d = Door(TIME + [out, os.path.join(build_dir(), 'door', 'norvx'), 'NORVX.CFG'],
                 cwd=s.dir, line='direct', timeout=120)
        try:
            to_menu(d)
            d.caller.send('3')
            d.caller.wait_until(lambda: 'this reminder?' in d.caller.text(d.caller.cursor()[0]),
                                timeout=120)
            d.caller.send('1')
            d.caller.wait_for('to continue', row=23, timeout=120)
            d.caller.send('x')
            if leave(d) != 0:
                raise SystemExit('the door failed')
        finally:
            d.close()
        with open(out) as f:
            return int(f.read())
    finally:
        s.remove()


def main():
    today = datetime.date.today()
    stamp = today.strftime('%m-%d-%Y')
    poster = os.environ.get('NORVX_BENCH_POSTER') or os.path.join(build_dir(), 'poster', 'norvxmsg')
    directory = tempfile.mkdtemp(prefix='norvx-bench-')
    status = 0
    try:
        env = prepare(directory)
        peaks = {}
        for count in SIZES:
            data = reminders(count, today)
            write(directory, data)
            _, poster_kb = run([poster], directory, env)
            check_pass(directory, count, today, 'the poster')
            peaks[count] = (poster_kb, door_review_peak(data), len(data))
        print('peak memory (largest resident set), 1% due:')
        for count in SIZES:
            poster_kb, door_kb, size = peaks[count]
            print('  %9d reminders (%6.1f MB): poster pass %6.1f MB, own review and delete %6.1f MB'
                  % (count, size / 1e6, poster_kb / 1024, door_kb / 1024))
        for i, name in enumerate(('poster pass', 'own review')):
            growth = peaks[SIZES[-1]][i] - peaks[SIZES[0]][i]
            print('  %s: %+.1f MB from the smallest to the biggest file (limit: +%d MB)'
                  % (name, growth / 1024, GROWTH_LIMIT_KB // 1024))
            if growth > GROWTH_LIMIT_KB:
                status = 1

        data = reminders(TIMED, today)
        times = {'poster': [], 'python': [], 'awk': []}
        own = {'poster': [], 'python': [], 'awk': []}
        argvs = {'poster': [poster],
                 'python': [sys.executable, '-c', PYTHON, stamp],
                 'awk': ['awk', '-v', 'today=' + stamp, AWK, 'REMIND.DAT']}
        for _ in range(RUNS):
            for name, argv in argvs.items():
                write(directory, data)
                wall, cpu = timed(argv, directory, env)
                if name == 'poster':
                    check_pass(directory, TIMED, today, 'the timed poster pass')
                times[name].append(wall)
                own[name].append(cpu)
                if name == 'awk':  # its rename, untimed
                    os.rename(os.path.join(directory, 'REMIND.TMP'),
                              os.path.join(directory, 'REMIND.DAT'))
        print('poster pass over %d reminders (%.0f MB), 1%% due, MSGFORM trivial, median of %d:'
              % (TIMED, len(data) / 1e6, RUNS))
        for name in ('poster', 'python', 'awk'):
            t, c = times[name], own[name]
            print('  %-6s wall %8.0f ms (%.0f-%.0f), own processor time %7.0f ms (%.0f-%.0f)'
                  % (name, statistics.median(t), min(t), max(t),
                     statistics.median(c), min(c), max(c)))
        med = {name: (statistics.median(times[name]), statistics.median(own[name])) for name in times}
        own_ratio = med['poster'][1] / med['python'][1]
        print('  poster / python: wall %.2fx, own processor time %.2fx (limit: 0.5x)'
              % (med['poster'][0] / med['python'][0], own_ratio))
        print('  poster / awk:    wall %.2fx' % (med['poster'][0] / med['awk'][0]))
        if own_ratio > 0.5:
            status = 1
    finally:
        shutil.rmtree(directory, ignore_errors=True)
    return status


if __name__ == '__main__':
    sys.exit(main())
