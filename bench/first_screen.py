#!/usr/bin/python3
"""The first screen over a DOOR32.SYS telnet socket, and the bytes a screen
costs.

Time: from the caller's answer to the door's terminal query to the finished
title screen, on a TCP connection on 127.0.0.1 that the door inherits, with
Nagle on (the host's socket as a host leaves it) and the client's delayed
acknowledgement. Side by side, run by run: a bare C program that sends the
same screen in one write (the floor any program has on this connection),
and the same bare program sending the door's literal stream one text per
write, as the door did before it gathered its output. Limit: the door
within 1.5x of the floor (median of the ratios pair by pair).

Bytes: the title, menu and entry screens as sent, trimmed and literal
(NORVX_LITERAL_OUTPUT=1), against the fewest bytes that draw the same
final screen (a greedy re-encoding of it), with the time each takes on a
19,200 bps modem line; and the bytes one key echo costs in a field.
Limits: title screen at most 1.1x the fewest; a key echo of 1 byte."""

import os
import re
import select
import shutil
import socket
import statistics
import struct
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'tests', 'e2e'))
from door_session import Scratch, norvx  # noqa: E402
from harness import Door, _bg_number, _emulator, _fg_number  # noqa: E402
from telnet_wire import TelnetWire  # noqa: E402

RUNS = 41
TIME_LIMIT = 1.5
BYTES_LIMIT = 1.1
MODEM_BPS = 19200
ESC = b'\x1b'
DSR, DSR_ANSWER = b'\x1b[6n', b'\x1b[1;1R'

# The bare program: asks the terminal query, waits for the answer's "R",
# then writes the pieces of a file (each after its 4-byte length).
BARE_C = r'''
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
int main(int argc, char** argv) {
    int fd = atoi(argv[1]);
    static char data[1 << 20], got[256];
    FILE* f = fopen(argv[2], "rb");
    size_t size = fread(data, 1, sizeof data, f);
    fclose(f);
    write(fd, "\x1b[6n", 4);
    for (;;) {
        ssize_t n = read(fd, got, sizeof got);
        if (n <= 0) return 1;
        if (memchr(got, 'R', (size_t)n)) break;
    }
    for (size_t at = 0; at + 4 <= size;) {
        unsigned len = (unsigned char)data[at] | (unsigned char)data[at + 1] << 8 |
                       (unsigned char)data[at + 2] << 16 | (unsigned)(unsigned char)data[at + 3] << 24;
        write(fd, data + at + 4, len);
        at += 4 + len;
    }
    while (read(fd, got, sizeof got) > 0) {}
    return 0;
}
'''


def door32(handle):
    return ['2', str(handle), '38400', 'Bench BBS', '17', 'Ann Other', 'Annie', '20', '45',
            '1', '2']


def title_done(screen_bytes):
    at = screen_bytes.find(b'to continue')
    return at >= 0 and b'<<' in screen_bytes[at:]


def one_run(argv, env):
    """(ms from the query's answer to the finished title, data segments
    the program's end sent meanwhile, the title's bytes, ms from the
    program's start to the finished title)."""
    s = Scratch()
    s.configure(drop='DOOR32.SYS', log='N')
    listener = socket.socket()
    listener.bind(('127.0.0.1', 0))
    listener.listen(1)
    client = socket.create_connection(listener.getsockname())
    host, _ = listener.accept()
    listener.close()
    s.write('DOOR32.SYS', door32(host.fileno()))
    argv = [a.replace('{fd}', str(host.fileno())) for a in argv]
    started = time.perf_counter()
    proc = subprocess.Popen(argv, cwd=s.dir, pass_fds=(host.fileno(),),
                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL,
                            env=dict(os.environ, TERM='xterm', NORVX_CONSOLE='none', **env))
    try:  # the host keeps its copy of the socket, as a BBS does
        got = b''
        while DSR not in got:
            got += read_some(client)
        segments_before = data_segments_sent(host)
        start = time.perf_counter()
        client.sendall(DSR_ANSWER)
        mark = len(got)
        while not title_done(TelnetWire().feed(got[mark:])):
            got += read_some(client)
        now = time.perf_counter()
        segments = data_segments_sent(host) - segments_before
        return (now - start) * 1000, segments, TelnetWire().feed(got[mark:]), (now - started) * 1000
    finally:
        client.close()
        host.close()
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
        s.remove()


def read_some(sock, timeout=5):
    if not select.select([sock], [], [], timeout)[0]:
        raise SystemExit('first_screen: no screen within %d s' % timeout)
    data = sock.recv(65536)
    if not data:
        raise SystemExit('first_screen: the connection closed early')
    return data


TCPI_DATA_SEGS_OUT = 156  # offset in the kernel's struct tcp_info


def data_segments_sent(sock):
    info = sock.getsockopt(socket.IPPROTO_TCP, socket.TCP_INFO, 256)
    return struct.unpack_from('I', info, TCPI_DATA_SEGS_OUT)[0]


def texts_of(stream):
    """The literal stream cut where the door began each text: at each
    position sequence, and at the colour pair before a screen clear."""
    cuts = [m.start() for m in re.finditer(rb'\x1b\[\d+;\d+f|\x1b\[[0-9;]*m\x1b\[2J', stream)]
    cuts = [0] + [c for c in cuts if c > 0] + [len(stream)]
    return [stream[a:b] for a, b in zip(cuts, cuts[1:]) if b > a]


def bare(pieces, workdir):
    """The bare C program writing `pieces`, compiled once."""
    program = os.path.join(workdir, 'bare')
    if not os.path.exists(program):
        with open(program + '.c', 'w') as f:
            f.write(BARE_C)
        subprocess.run(['cc', '-O2', '-o', program, program + '.c'], check=True)
    data = os.path.join(workdir, 'pieces%d' % len(pieces))
    with open(data, 'wb') as f:
        for p in pieces:
            f.write(struct.pack('<I', len(p)) + p)
    return [program, '{fd}', data]


def time_side_by_side():
    workdir = tempfile.mkdtemp(prefix='norvx-bench-')
    try:
        return time_runs(workdir)
    finally:
        shutil.rmtree(workdir, ignore_errors=True)


def time_runs(workdir):
    literal = one_run([norvx(), 'NORVX.CFG'], {'NORVX_LITERAL_OUTPUT': '1'})[2]
    trimmed = one_run([norvx(), 'NORVX.CFG'], {})[2]
    kinds = {
        'door (trimmed)': ([norvx(), 'NORVX.CFG'], {}),
        'door (literal)': ([norvx(), 'NORVX.CFG'], {'NORVX_LITERAL_OUTPUT': '1'}),
        'floor: one write': (bare([trimmed], workdir), {}),
        'literal, a write per text': (bare(texts_of(literal), workdir), {}),
    }
    times = {k: [] for k in kinds}
    totals = {k: [] for k in kinds}
    segments = {k: [] for k in kinds}
    for _ in range(RUNS):
        for kind, (argv, env) in kinds.items():
            ms, n, _, total = one_run(argv, env)
            times[kind].append(ms)
            totals[kind].append(total)
            segments[kind].append(n)
    for what, figures in (('after the answer', times), ('from the start', totals)):
        floor = figures['floor: one write']
        for kind in kinds:
            t = sorted(figures[kind])
            ratios = sorted(a / b for a, b in zip(figures[kind], floor))
            print('first_screen telnet, %s: %-26s median %6.2f ms (%.2f-%.2f), segments %s, '
                  'x floor: median %.2f (%.2f-%.2f)' % (
                      what, kind, statistics.median(t), t[0], t[-1],
                      sorted(set(segments[kind])), statistics.median(ratios), ratios[0],
                      ratios[-1]))
    floor = times['floor: one write']
    ratio = statistics.median(a / b for a, b in zip(times['door (trimmed)'], floor))
    ok = ratio <= TIME_LIMIT
    print('first_screen telnet: door %.2fx the floor (limit %.1fx): %s' % (
        ratio, TIME_LIMIT, 'ok' if ok else 'OVER THE LIMIT'))
    return ok


# --- bytes ---------------------------------------------------------------

def final_screen(stream):
    screen, pyte_stream, decode = _emulator(None, 'cp437', bbs=True)
    pyte_stream.feed(decode(stream))
    cells = []
    for r in range(25):
        row = []
        for c in range(80):
            ch = screen.buffer[r][c]
            fg = _fg_number(ch)
            row.append((ch.data, fg % 8, fg >= 8, bool(ch.strikethrough), _bg_number(ch)))
        cells.append(row)
    return cells


def sgr(have, want):
    """Fewest SGR bytes from attributes `have` to `want` (fg, bold, blink, bg),
    with the codes BBS terminals know (0, 1, 5, 30-37, 40-47)."""
    if have == want:
        return b''
    fg, bold, blink, bg = want
    full = [0] + ([1] if bold else []) + ([5] if blink else []) + [30 + fg, 40 + bg]
    options = [full]
    if have is not None and not (have[1] and not bold) and not (have[2] and not blink):
        delta = ([1] if bold and not have[1] else []) + ([5] if blink and not have[2] else [])
        delta += ([30 + fg] if fg != have[0] else []) + ([40 + bg] if bg != have[3] else [])
        options.append(delta)
    best = min(options, key=lambda p: len(';'.join(map(str, p))))
    return ESC + b'[' + ';'.join(map(str, best)).encode() + b'm'


def fewest_bytes(cells):
    """A greedy re-encoding of the final screen from a cleared one."""
    out = bytearray(ESC + b'[0m' + ESC + b'[2J')
    attrs = (7, False, False, 0)
    at = None
    for r, row in enumerate(cells, 1):
        for c, (ch, fg, bold, blink, bg) in enumerate(row, 1):
            if ch == ' ' and bg == 0 and not blink:
                continue
            if at != (r, c):
                moves = [b'%s[%d;%dH' % (ESC, r, c)]
                if at and at[0] == r and at[1] < c:
                    gap = c - at[1]
                    moves.append(b'%s[%dC' % (ESC, gap) if gap > 1 else ESC + b'[C')
                    if gap <= 3 and attrs[3] == 0 and not attrs[2] and all(
                            row[k - 1][0] == ' ' and row[k - 1][4] == 0 and not row[k - 1][3]
                            for k in range(at[1], c)):
                        moves.append(b' ' * gap)
                out += min(moves, key=len)
            # A blank shows its background and its blink (iCE colours).
            want = (fg, bold, blink, bg) if ch != ' ' else (attrs[0], attrs[1], blink, bg)
            out += sgr(attrs, want)
            attrs = want
            out += ch.encode('cp437')
            at = (r, c + 1) if c < 80 else None
    return len(out)


def screens_as_sent(env):
    """The title, menu and entry screens as the caller's line got them, and
    the bytes of each key echoed in the entry's message field."""
    s = Scratch()
    s.configure(log='N')
    s.caller()
    sent = {}
    with Door([norvx(), 'NORVX.CFG'], cwd=s.dir, line='direct', env=env) as d:
        c = d.caller
        steps = (('title', None, lambda: 'to continue' in c.text(23)),
                 ('menu', 'x', lambda: ') Change language' in c.text(11)),
                 ('entry', '2', lambda: 'Enter a reminder for:' in c.text(6)))
        for name, key, done in steps:
            mark = len(c.raw)
            if key:
                c.send(key)
            c.wait_until(done)
            settle(c)
            sent[name] = c.raw[mark:]
        c.send('1')
        for text, row in (('03', 3), ('05', 4), ('2026', 5)):
            c.wait_until(lambda r=row: c.text(r)[64:66] == '--')
            c.send(text)
        c.wait_until(lambda: c.text(11)[8:69] == '-' * 61)
        settle(c)
        echoes = []
        for i, key in enumerate('Tea at five'):
            mark = len(c.raw)
            c.send(key)
            c.wait_until(lambda i=i, k=key: c.text(11)[8 + i] == k)
            settle(c)
            echoes.append(len(c.raw) - mark)
        d.close()
    s.remove()
    return sent, echoes


def settle(side, quiet=0.05):
    """Until nothing more arrives for a moment: the rest of the screen."""
    n = -1
    while n != len(side.raw):
        n = len(side.raw)
        time.sleep(quiet)


def bytes_side_by_side():
    trimmed, trimmed_echo = screens_as_sent({})
    literal, literal_echo = screens_as_sent({'NORVX_LITERAL_OUTPUT': '1'})
    title_ratio = None
    for name in trimmed:
        fewest = fewest_bytes(final_screen(literal[name]))
        t, l = len(trimmed[name]), len(literal[name])
        print('screen_bytes %-6s trimmed %5d (%.2fx the fewest, %.2f s at %d bps), '
              'literal %5d (%.2fx, %.2f s), fewest %5d' % (
                  name, t, t / fewest, t * 10 / MODEM_BPS, MODEM_BPS, l, l / fewest,
                  l * 10 / MODEM_BPS, fewest))
        if name == 'title':
            title_ratio = t / fewest
    steady = trimmed_echo[1:]
    print('screen_bytes key echo: trimmed %s bytes (first key %d), literal %s' % (
        sorted(set(steady)), trimmed_echo[0], sorted(set(literal_echo))))
    ok_title = title_ratio <= BYTES_LIMIT
    ok_echo = set(steady) == {1}
    print('screen_bytes: title %.2fx the fewest (limit %.1fx): %s; key echo %s byte(s) '
          '(limit 1): %s' % (title_ratio, BYTES_LIMIT, 'ok' if ok_title else 'OVER THE LIMIT',
                             max(steady), 'ok' if ok_echo else 'OVER THE LIMIT'))
    return ok_title and ok_echo


def main():
    ok = bytes_side_by_side()
    ok = time_side_by_side() and ok
    return 0 if ok else 1


if __name__ == '__main__':
    sys.exit(main())
