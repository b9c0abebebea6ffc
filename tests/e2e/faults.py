"""The door run under strace, to kill it or fail its file calls at exact
points: a system call on one of the named files, counted per call name as
strace counts them. Shared by the test_reliability_*.py scripts."""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(__file__))
from door_session import norvx  # noqa: E402
from harness import Door  # noqa: E402

# The calls through which the programs touch their files.
FILE_CALLS = ('openat', 'newfstatat', 'read', 'pread64', 'write', 'pwrite64', 'lseek',
              'fsync', 'fdatasync', 'close', 'rename', 'unlink', 'flock', 'ftruncate')

_LINE = re.compile(r'^(?:\d+ +)?([a-z0-9_]+)\(')


def strace_argv(argv, cwd, names, inject=None, out='/dev/null', follow=True):
    """strace around argv, tracing only calls on `names` (files of cwd, as
    the program names them and as their absolute paths), in the programs it
    starts too when `follow`."""
    paths = []
    for n in names:
        paths += ['-P', n, '-P', os.path.join(cwd, n)]
    trace = ['-e', 'trace=' + ','.join(FILE_CALLS)]
    tamper = ['-e', 'inject=' + inject] if inject else []
    return ['strace'] + (['-f'] if follow else []) + ['-qq', '-o', out] + trace + tamper + \
        paths + list(argv)


def traced_door(scratch, names, inject=None, out='/dev/null', cfg='NORVX.CFG', **kw):
    argv = strace_argv([norvx(), cfg], scratch.dir, names, inject, out)
    return Door(argv, cwd=scratch.dir, line='direct', **kw)


def calls(out):
    """The traced calls in order, as (name, number of that name so far)."""
    seen, result = {}, []
    with open(out) as f:
        for line in f:
            m = _LINE.match(line)
            if m:
                name = m.group(1)
                seen[name] = seen.get(name, 0) + 1
                result.append((name, seen[name], line.rstrip()))
    return result
