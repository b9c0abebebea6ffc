#!/usr/bin/python3
"""A nightly pass of norvxmsg over a REMIND.DAT of 100,000 reminders with
none due (dated, monthly and dotted records of both date forms), timed side
by side with awk doing the same due test and copy on the same file.
Limit: the poster's median is at most awk's. Also shown, without a limit:
the same file with one reminder due, which makes the poster post it and
replace the file (a flushed copy and a rename).

Each pass must leave the file awk leaves and run MSGFORM once for each due
reminder (a stand-in on PATH counts its runs), or the benchmark fails.
NORVX_BENCH_POSTER names the poster to run (the build's norvxmsg by
default); NORVX_BENCH_QUICK=1 takes a small file and one run."""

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
from harness import build_dir  # noqa: E402

QUICK = os.environ.get('NORVX_BENCH_QUICK') == '1'
RECORDS = 2_000 if QUICK else 100_000
RUNS = 1 if QUICK else 11
# MSGFORM on PATH: counts its runs, one line each, in RUNS_FILE of its
# directory.
RUNS_FILE = 'msgform.runs'
COUNTING_MSGFORM = '#!/bin/sh\necho "$*" >> "%s"\n'
CFG = 'DOOR.SYS\r\nBench BBS\r\nPat\r\nSysop\r\nMAIN\r\nENGLISH\r\nU\r\n100\r\nY\r\nN\r\n'

# The poster's due test and copy: records of four CR LF lines, dated
# MM-DD-YYYY or DD.MM.YYYY, monthly ALL-DD-... or DD.ALL....
AWK = r'''
BEGIN { RS = "\r\n"; ORS = "\r\n"; day = substr(today, 4, 2)
        dotted = day "." substr(today, 1, 2) "." substr(today, 7) }
{ line[(NR - 1) % 4] = $0 }
(NR - 1) % 4 == 3 {
    d = line[0]; dated = 0; monthly = 0
    if (at = index(d, "-")) {
        dated = (d == today)
        monthly = substr(d, 1, at - 1) == "ALL" && substr(d, at + 1, 2) == day
    } else if (index(d, ".")) {
        dated = (d == dotted)
        split(d, part, "."); monthly = part[1] == day && part[2] == "ALL"
    }
    if (dated || monthly) due++
    if (!dated) print line[0] ORS line[1] ORS line[2] ORS line[3] > "REMIND.TMP"
}
'''


def reminders(today, due):
    other = '%02d' % (today.day % 28 + 1)
    forms = ['%02d-%02d-1999', 'ALL-' + other + '-19%02d', '%02d.%02d.2001', other + '.ALL.20%02d']
    out = []
    for n in range(RECORDS):
        form = forms[n % 4]
        date = form % ((n % 12) + 1, n % 28 + 1) if form.count('%') == 2 else form % (n % 100)
        out.append('%s\r\nENGLISH\r\nMSGFORM /LTR:reminder.out /MSG:MAIN /PRI /NET /TO:USER %d\r\n'
                   'Reminder number %d for a caller of this board\r\n' % (date, n, n))
    if due:
        rest = out[RECORDS // 2].split('\r\n', 1)[1]
        out[RECORDS // 2] = today.strftime('%m-%d-%Y') + '\r\n' + rest
    return ''.join(out).encode('ascii')


def timed(argv, directory, env=None):
    started = time.perf_counter()
    subprocess.run(argv, cwd=directory, env=env, check=True, stdout=subprocess.DEVNULL)
    return (time.perf_counter() - started) * 1000


def poster_program():
    return os.environ.get('NORVX_BENCH_POSTER') or os.path.join(build_dir(), 'poster', 'norvxmsg')


def msgform_runs(directory):
    """MSGFORM's runs since the last call."""
    path = os.path.join(directory, RUNS_FILE)
    if not os.path.exists(path):
        return 0
    with open(path) as f:
        count = len(f.readlines())
    os.unlink(path)
    return count


def measure(directory, data, today, env, due):
    """Medians of both; each run starts from `data`. Both must leave the
    same file behind, and each poster pass must run MSGFORM `due` times."""
    poster, awk, results = [], [], {}
    path = os.path.join(directory, 'REMIND.DAT')
    msgform_runs(directory)
    awk_argv = ['sh', '-c', 'awk -v today="$0" "$1" REMIND.DAT && mv REMIND.TMP REMIND.DAT',
                today.strftime('%m-%d-%Y'), AWK]
    for _ in range(RUNS):
        for argv, times in (([poster_program()], poster), (awk_argv, awk)):
            with open(path, 'wb') as f:
                f.write(data)
            # Each pass the first of its day: the due one is posted every time.
            if os.path.exists(os.path.join(directory, 'NORVXMSG.JNL')):
                os.remove(os.path.join(directory, 'NORVXMSG.JNL'))
            times.append(timed(argv, directory, env))
            with open(path, 'rb') as f:
                results[id(times)] = f.read()
        if results[id(poster)] != results[id(awk)]:
            raise SystemExit('the poster and awk left different files')
        ran = msgform_runs(directory)
        if ran != due:
            raise SystemExit('the poster ran MSGFORM %d times for %d due reminders' % (ran, due))
    return statistics.median(poster), statistics.median(awk)


def main():
    directory = tempfile.mkdtemp(prefix='norvx-bench-')
    try:
        for f in glob.glob(os.path.join(build_dir(), 'languages', 'ENGLISH.*')):
            shutil.copy(f, directory)
        with open(os.path.join(directory, 'NORVX.CFG'), 'w', newline='') as f:
            f.write(CFG)
        msgform = os.path.join(directory, 'MSGFORM')
        with open(msgform, 'w') as f:
            f.write(COUNTING_MSGFORM % os.path.join(directory, RUNS_FILE))
        os.chmod(msgform, 0o755)
        env = dict(os.environ, PATH=directory + ':' + os.environ.get('PATH', '/usr/bin:/bin'))
        today = datetime.date.today()
        none_due = reminders(today, False)
        poster, awk = measure(directory, none_due, today, env, 0)
        poster_one, awk_one = measure(directory, reminders(today, True), today, env, 1)
    finally:
        shutil.rmtree(directory, ignore_errors=True)
    mb = len(none_due) / 1e6
    print('poster pass over %d reminders (%.1f MB), none due: median %.1f ms; awk %.1f ms '
          '(limit: at most awk)' % (RECORDS, mb, poster, awk))
    print('  one due (posted, file replaced): median %.1f ms; awk %.1f ms' % (poster_one, awk_one))
    return 0 if poster <= awk else 1


if __name__ == '__main__':
    sys.exit(main())
