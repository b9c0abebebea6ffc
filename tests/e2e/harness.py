"""End-to-end harness: runs a program on real pseudo-terminals and reads its
screens back through pyte, an independent terminal emulator.

    import sys, os; sys.path.insert(0, os.path.dirname(__file__))
    from harness import Cell, Door, build_dir, prog

    with Door([prog('screen_demo')], cwd=tmp, line='direct') as d:
        d.caller.wait_for('Type a key:', row=14)
        assert d.caller.cell(4, 10) == Cell('╔', 15, 1, False)
        d.hangup()
        status = d.wait_exit()

Lines
    line='direct'  the caller's line is a pty whose slave NORVX_COM1 names; the
                   harness holds the master like a modem. The sysop's terminal
                   is a second pty: the program's stdin/stdout/stderr and its
                   controlling terminal (the program runs in its own session).
    line='fossil'  the caller's pty slave is the program's stdin/stdout/stderr
                   and controlling terminal, as a host BBS starts its doors;
                   NORVX_CONSOLE names the sysop's pty slave.
    line='none'    local session: only the sysop's pty (stdin/stdout/stderr,
                   controlling terminal); d.caller is None.
    line='host'    exactly as forkpty starts a door: the caller's pty slave is
                   the program's stdin/stdout/stderr and controlling terminal
                   (setsid, TIOCSCTTY), nothing names a sysop's terminal
                   (NORVX_CONSOLE is removed unless env gives it), and there
                   is no other pty; d.sysop is None.
    env={'NORVX_CONSOLE': 'none'} (or any other variable) overrides what the
    harness sets. TERM is xterm unless env gives another.
    caller_encoding='utf-8'  the caller's terminal decodes (and side.send
                   encodes) UTF-8 instead of code page 437, still as a BBS
                   terminal.
    pass_fds=(fd, ...)  descriptors the program inherits (a host's socket).
    d.attach(name, fd, incoming=None)  a further terminal read from `fd`
                   (a socket, say); `incoming(bytes) -> bytes` sees what
                   arrives before the screen does (a telnet client's part).

    Both slaves start in the kernel's default (cooked) modes, as a host leaves
    them; putting them in raw mode is the program's job. Both are 80 x 25
    (TIOCSWINSZ).

Screens
    d.caller decodes code page 437 (the door sends CP437 raw) and behaves like
    an ANSI-BBS terminal: ESC[2J also homes the cursor, a form feed (12) clears
    the screen, ESC[s / ESC[u save and restore the cursor, and ESC[6n is
    answered with the cursor position (see answer_dsr). d.sysop decodes UTF-8.
    Colours are PC numbers: fg 0-15 (bold or SGR 90-97 adds 8), bg 0-7 (SGR
    100-107 count as 40-47). pyte itself has no blink; the harness keeps SGR
    5/25 in pyte's unused strikethrough slot (a real SGR 9 is ignored).

    side.send(str | bytes)      str is encoded as code page 437
    side.wait_for(text, timeout=5, row=None) -> (row, col) of the first match
    side.wait_until(predicate, timeout=5)    predicate() or predicate(side),
                                             evaluated with the screen locked
    side.text(row) -> str       the full 80 columns, blanks included (.rstrip())
    side.lines() -> list[str]   the 25 rows as text() gives them
    side.cell(row, col) -> Cell(char, fg, bg, blink)
    side.cursor() -> (row, col) 1-based; column 80 while a wrap is pending
    side.raw -> bytes           everything received so far
    On a time-out the waits raise AssertionError showing the screen; they fail
    early (after a short grace for bytes still in the pty) once the program
    has exited.

Waits and exit
    d.hangup()    closes the caller's master (and the harness's copy of the
                  slave): the program's reads of the line give EIO / end of
                  file and poll gives POLLHUP. In fossil and host mode the
                  line is the controlling terminal, so the kernel also sends
                  SIGHUP (and SIGCONT) to the program's process group, as a
                  host BBS does.
    d.wait_exit(timeout=None) -> int   exit status; minus the signal number
                  when a signal ended it (Popen's convention). The default
                  time-out is the Door's `timeout` (10 s).
    d.close()     SIGTERM to the program's process group, SIGKILL after 2 s;
                  then closes every pty. Also the context manager's exit, and
                  run at interpreter exit for doors left open.

faketime
    faketime='@2026-03-05 23:59:50 x20' runs the program under libfaketime
    with that time setting, exactly what Debian's `faketime -f SETTING` sets up, but
    without its wrapper process: the wrapper forks and waits, so the pid,
    signals and exit status would be its own (it answers 1 for a child ended
    by a signal). The x20 speed-up also shortens sleeps and the time-outs of
    poll and select twenty-fold (checked: poll(2000) returns after ~100 ms
    of real time), and the monotonic clock runs twenty times as fast too.
    A program that the door starts inherits the preload and begins its own
    clock at the setting's time.

Additions to the contract
    Door(..., answer_dsr=True)  the caller's terminal answers ESC[6n: True at
                  once, a number = after that many seconds, False never (a
                  terminal without ANSI).
    d.pid, d.running(), d.returncode (None while running)
    side.bells    count of BEL characters received
    side.wait_raw(pattern, timeout=5, start=0) -> index of bytes `pattern` in
                  raw at or after `start`
    side.detach() -> fd   stops the harness reading this side and hands over
                  the master, for benchmarks that time bytes themselves
    side.was_shown(text, row=None) -> bool   whether text was ever on the
                  screen (replayed from raw), for screens replaced before a
                  wait could see them (the carrier-lost screen, say)
    side.dump()   the screen as numbered rows, with the cursor
    side.screen   the pyte screen itself
"""

import atexit
import collections
import fcntl
import inspect
import os
import select
import signal
import struct
import subprocess
import termios
import threading
import time
import glob

import pyte

ROWS, COLS = 25, 80
EXIT_GRACE = 0.3  # seconds allowed for bytes still in a pty after the exit

Cell = collections.namedtuple('Cell', 'char fg bg blink')

_PC_COLOUR = {'black': 0, 'blue': 1, 'green': 2, 'cyan': 3, 'red': 4,
              'magenta': 5, 'brown': 6, 'yellow': 6, 'white': 7}

_REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def build_dir():
    return os.environ.get('NORVX_BUILD_DIR') or os.path.join(_REPO, 'build')


def prog(name):
    return os.path.join(build_dir(), 'tests', 'e2e', 'progs', name)


def _map_sgr(attrs):
    """Rewrites SGR codes into what pyte keeps: blink in the strikethrough
    slot, SGR 90-97 as 30-37 with a bright flag in the italics slot."""
    out = []
    for a in attrs:
        if a in (3, 23, 9, 29):
            continue
        if a in (5, 6):
            out.append(9)
        elif a == 25:
            out.append(29)
        elif 90 <= a <= 97:
            out += [a - 60, 3]
        elif 30 <= a <= 37 or a == 39:
            out += [a, 23]
        elif 100 <= a <= 107:
            out.append(a - 60)
        else:
            out.append(a)
    return out


class _PcScreen(pyte.Screen):
    def __init__(self, side, bbs):
        super().__init__(COLS, ROWS)
        self._side = side
        self._bbs = bbs

    def select_graphic_rendition(self, *attrs, **kwargs):
        if not attrs or attrs == (0,):
            return super().select_graphic_rendition(*attrs, **kwargs)
        mapped = _map_sgr(attrs)
        if mapped:
            super().select_graphic_rendition(*mapped, **kwargs)

    def erase_in_display(self, how=0, *args, **kwargs):
        super().erase_in_display(how, *args, **kwargs)
        if self._bbs and how == 2:
            self.cursor_position()

    def form_feed(self):
        if self._bbs:
            self.erase_in_display(2)
        else:
            self.linefeed()

    def bell(self, *args):
        if self._side:
            self._side.bells += 1

    def write_process_input(self, data):
        if self._side:
            self._side._answer(data)


class _Stream(pyte.Stream):
    basic = dict(pyte.Stream.basic, **{'\x0c': 'form_feed'})
    csi = dict(pyte.Stream.csi, s='save_cursor', u='restore_cursor')
    events = pyte.Stream.events | {'form_feed', 'save_cursor', 'restore_cursor'}


class _ByteStream(pyte.ByteStream):
    basic = _Stream.basic
    csi = _Stream.csi
    events = _Stream.events


class Side:
    """One terminal: the master of a pty, fed into a pyte screen."""

    def __init__(self, door, name, master, slave, encoding, answer_dsr=True, bbs=None,
                 incoming=None):
        self.door = door
        self.name = name
        self.master = master
        self.slave = slave
        self.bells = 0
        self.answer_dsr = answer_dsr
        self._encoding = encoding
        self._bbs = bbs
        self._incoming = incoming
        self.screen, self._stream, self._decode = _emulator(self, encoding, bbs)
        self._raw = bytearray()
        self._cond = threading.Condition(threading.RLock())
        if slave is not None:
            _set_size(slave)

    # --- fed by the reader thread ---
    def _feed(self, data):
        if self._incoming:
            data = self._incoming(data)
        with self._cond:
            self._raw += data
            self._stream.feed(self._decode(data))
            self._cond.notify_all()

    def _answer(self, data):
        if self.answer_dsr is False or self.answer_dsr is None:
            return
        reply = data.encode('ascii')
        if self.answer_dsr is True:
            self._write(reply)
        else:
            t = threading.Timer(float(self.answer_dsr), self._write_quietly, [reply])
            t.daemon = True
            t.start()

    def _write_quietly(self, data):
        try:
            self._write(data)
        except OSError:
            pass

    def _wake(self):
        with self._cond:
            self._cond.notify_all()

    # --- typing ---
    def send(self, data):
        if isinstance(data, str):
            data = data.encode(self._encoding)
        self._write(data)

    def _write(self, data):
        if self.master is None:
            raise AssertionError('%s: the line is closed' % self.name)
        view = memoryview(data)
        while view:
            n = os.write(self.master, view)
            view = view[n:]

    # --- reading the screen ---
    @property
    def raw(self):
        with self._cond:
            return bytes(self._raw)

    def text(self, row):
        with self._cond:
            return self.screen.display[row - 1]

    def lines(self):
        with self._cond:
            return list(self.screen.display)

    def cell(self, row, col):
        with self._cond:
            ch = self.screen.buffer[row - 1][col - 1]
        return Cell(ch.data, _fg_number(ch), _bg_number(ch), bool(ch.strikethrough))

    def cursor(self):
        with self._cond:
            return (self.screen.cursor.y + 1, min(self.screen.cursor.x + 1, COLS))

    def dump(self):
        with self._cond:
            rows = ['%2d|%s|' % (i + 1, line) for i, line in enumerate(self.screen.display)]
            row, col = self.cursor()
        return '%s screen (cursor %d,%d):\n%s' % (self.name, row, col, '\n'.join(rows))

    # --- waiting ---
    def wait_until(self, predicate, timeout=5, what=None):
        takes_side = _arity(predicate) >= 1
        deadline = time.monotonic() + timeout
        exited_at = None
        with self._cond:
            while True:
                if predicate(self) if takes_side else predicate():
                    return True
                now = time.monotonic()
                if exited_at is None and not self.door.running():
                    exited_at = now
                if now >= deadline or (exited_at and now - exited_at > EXIT_GRACE):
                    break
                limit = deadline - now
                if exited_at:
                    limit = min(limit, EXIT_GRACE)
                self._cond.wait(limit)
            why = 'timed out after %gs' % timeout
            if exited_at:
                why = 'the program exited with status %s' % self.door.returncode
            raise AssertionError('%s: waiting for %s: %s\n%s' % (
                self.name, what or getattr(predicate, '__name__', 'a condition'),
                why, self.dump()))

    def wait_for(self, text, timeout=5, row=None):
        found = []

        def on_screen():
            rows = [row] if row else range(1, ROWS + 1)
            for r in rows:
                col = self.text(r).find(text)
                if col >= 0:
                    found.append((r, col + 1))
                    return True
            return False

        where = ' on row %d' % row if row else ''
        self.wait_until(on_screen, timeout, what='%r%s' % (text, where))
        return found[-1]

    def wait_raw(self, pattern, timeout=5, start=0):
        found = []

        def in_raw():
            i = self._raw.find(pattern, start)
            if i >= 0:
                found.append(i)
            return i >= 0

        self.wait_until(in_raw, timeout, what='bytes %r' % (pattern,))
        return found[-1]

    def was_shown(self, text, row=None):
        """Replays everything received through a fresh screen and tells
        whether `text` was on it (or on that row) at any point between two
        escape sequences: for screens that were replaced before a wait saw
        them."""
        screen, stream, decode = _emulator(None, self._encoding, self._bbs)
        rows = [row] if row else range(1, ROWS + 1)
        for i, chunk in enumerate(self.raw.split(b'\x1b')):
            stream.feed(decode(b'\x1b' + chunk if i else chunk))
            if any(text in screen.display[r - 1] for r in rows):
                return True
        return False

    def detach(self):
        self.door._stop_reading(self)
        return self.master


def _emulator(side, encoding, bbs=None):
    screen = _PcScreen(side, bbs=(encoding == 'cp437') if bbs is None else bbs)
    if encoding == 'cp437':
        return screen, _Stream(screen), lambda b: b.decode('cp437')
    return screen, _ByteStream(screen), lambda b: b


def _arity(fn):
    try:
        params = inspect.signature(fn).parameters.values()
    except (TypeError, ValueError):
        return 0
    return sum(1 for p in params if p.default is p.empty and
               p.kind in (p.POSITIONAL_ONLY, p.POSITIONAL_OR_KEYWORD))


def _fg_number(ch):
    base = _PC_COLOUR.get(ch.fg, 7 if ch.fg == 'default' else None)
    if base is None:
        return None
    return base + 8 if (ch.bold or ch.italics) else base


def _bg_number(ch):
    return _PC_COLOUR.get(ch.bg, 0 if ch.bg == 'default' else None)


def _set_size(fd):
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack('HHHH', ROWS, COLS, 0, 0))


def _faketime_library():
    _clear_stale_faketime()
    found = sorted(glob.glob('/usr/lib/*/faketime/libfaketime.so.1'))
    return found[0] if found else '/usr/$LIB/faketime/libfaketime.so.1'


def _clear_stale_faketime():
    """libfaketime names its shared memory after the process id and leaves it
    behind when the process is killed; a later process that gets the same id
    (they wrap quickly) then fails to set its clock up. Drop what belongs to
    no living process."""
    for path in glob.glob('/dev/shm/faketime_shm_*') + glob.glob('/dev/shm/sem.faketime_sem_*'):
        pid = path.rsplit('_', 1)[-1]
        if pid.isdigit() and not os.path.exists('/proc/' + pid):
            try:
                os.remove(path)
            except OSError:
                pass


_clear_stale_faketime()


_open_doors = set()


@atexit.register
def _close_all():
    for d in list(_open_doors):
        d.close()


class Door:
    def __init__(self, argv, cwd=None, line='direct', faketime=None, env=None,
                 timeout=10, answer_dsr=True, caller_encoding='cp437', pass_fds=()):
        if line not in ('direct', 'fossil', 'none', 'host'):
            raise ValueError('line must be direct, fossil, none or host')
        if isinstance(argv, str):
            argv = [argv]
        self.argv = list(argv)
        self.line = line
        self.timeout = timeout
        self.returncode = None
        self._exited = threading.Event()
        self._closed = False
        self._reading = {}
        self._lock = threading.Condition()
        self._generation = 0
        self._stopping = False

        self.sysop = None
        if line != 'host':
            sm, ss = os.openpty()
            self.sysop = Side(self, 'sysop', sm, ss, 'utf-8')
        self.caller = None
        if line != 'none':
            cm, cs = os.openpty()
            self.caller = Side(self, 'caller', cm, cs, caller_encoding, answer_dsr, bbs=True)

        child_env = dict(os.environ)
        child_env['TERM'] = 'xterm'
        if line == 'direct':
            child_env['NORVX_COM1'] = os.ttyname(self.caller.slave)
        elif line == 'fossil':
            child_env['NORVX_CONSOLE'] = os.ttyname(self.sysop.slave)
        elif line == 'host':
            child_env.pop('NORVX_CONSOLE', None)
        if faketime:
            # After any preload already set (a sanitizer's runtime must come first).
            child_env['LD_PRELOAD'] = ' '.join(
                filter(None, [os.environ.get('LD_PRELOAD'), _faketime_library()]))
            child_env['FAKETIME'] = faketime
        child_env.update(env or {})

        tty = self.caller.slave if line in ('fossil', 'host') else self.sysop.slave
        for side in self._sides():
            self._reading[side.master] = side
        self._wake_r, self._wake_w = os.pipe()
        self._reader = threading.Thread(target=self._read_loop, daemon=True)
        self._reader.start()
        try:
            self._proc = subprocess.Popen(
                self.argv, cwd=cwd, env=child_env, stdin=tty, stdout=tty, stderr=tty,
                start_new_session=True, preexec_fn=_take_controlling_terminal,
                close_fds=True, pass_fds=tuple(pass_fds))
        except OSError:
            self._exited.set()
            self._closed = True
            self._release()
            raise
        self.pid = self._proc.pid
        _open_doors.add(self)
        threading.Thread(target=self._reap, daemon=True).start()

    def _sides(self):
        return [s for s in (self.caller, self.sysop) if s is not None]

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # --- the child ---
    def _reap(self):
        self.returncode = self._proc.wait()
        self._exited.set()
        for side in self._sides():
            side._wake()

    def running(self):
        return not self._exited.is_set()

    def wait_exit(self, timeout=None):
        timeout = self.timeout if timeout is None else timeout
        if not self._exited.wait(timeout):
            raise AssertionError('the program did not exit within %gs\n%s' % (
                timeout, '\n'.join(s.dump() for s in self._sides())))
        self._drain()
        return self.returncode

    def _drain(self, longest=2.0):
        """Waits until the reader has taken what the program wrote before it
        ended: its last bytes may still sit in a terminal when it exits."""
        deadline = time.monotonic() + longest
        while time.monotonic() < deadline:
            with self._lock:
                fds = list(self._reading)
            if not fds:
                return
            try:
                ready, _, _ = select.select(fds, [], [], 0.05)
            except (OSError, ValueError):
                return
            if not ready:
                return
            time.sleep(0.01)

    def attach(self, name, fd, encoding='cp437', incoming=None, answer_dsr=True):
        side = Side(self, name, fd, None, encoding, answer_dsr, bbs=True, incoming=incoming)
        with self._lock:
            self._reading[fd] = side
        os.write(self._wake_w, b'x')
        return side

    def hangup(self):
        side = self.caller
        if side is None or side.master is None:
            return
        self._stop_reading(side)
        os.close(side.master)
        if side.slave is not None:
            os.close(side.slave)
        side.master = side.slave = None

    def close(self):
        if self._closed:
            return
        self._closed = True
        _open_doors.discard(self)
        if self.running():
            self._signal(signal.SIGTERM)
            if not self._exited.wait(2):
                self._signal(signal.SIGKILL)
                self._exited.wait(5)
        self._release()

    def _release(self):
        with self._lock:
            self._stopping = True
        os.write(self._wake_w, b'x')
        self._reader.join(5)
        for side in self._sides():
            for fd in (side.master, side.slave):
                if fd is not None:
                    os.close(fd)
            side.master = side.slave = None
        os.close(self._wake_r)
        os.close(self._wake_w)

    def _signal(self, sig):
        try:
            os.killpg(self.pid, sig)
        except ProcessLookupError:
            pass

    # --- the reader thread ---
    def _read_loop(self):
        while True:
            with self._lock:
                if self._stopping:
                    return
                fds = dict(self._reading)
            ready, _, _ = select.select(list(fds) + [self._wake_r], [], [])
            for fd in ready:
                if fd == self._wake_r:
                    continue
                try:
                    data = os.read(fd, 65536)
                except OSError:
                    data = b''
                if data:
                    fds[fd]._feed(data)
                else:
                    with self._lock:
                        self._reading.pop(fd, None)
            if self._wake_r in ready:
                os.read(self._wake_r, 512)
                with self._lock:
                    self._generation += 1
                    self._lock.notify_all()

    def _stop_reading(self, side):
        """Takes the side out of the reader's set and waits until the reader
        has let go of its descriptor."""
        with self._lock:
            self._reading.pop(side.master, None)
            generation = self._generation
            os.write(self._wake_w, b'x')
            while self._generation == generation and self._reader.is_alive():
                self._lock.wait(1)


def _take_controlling_terminal():
    fcntl.ioctl(0, termios.TIOCSCTTY, 0)
