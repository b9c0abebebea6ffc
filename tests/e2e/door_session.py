"""The door NORVX started from a DOOR.SYS over a pseudo-terminal, in a
scratch directory holding NORVX.CFG and the compiled languages. Shared by
the test_door_*.py scripts."""

import glob
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
from harness import Door, build_dir  # noqa: E402

CRLF = '\r\n'


def norvx():
    return os.path.join(build_dir(), 'door', 'norvx')


def door_sys_lines(name, level):
    """A complete DOOR.SYS for COM1 with the caller's name and level."""
    return [
        'COM1:', '19200', '8', '1', '38400', 'Y', 'N', 'Y', 'Y',
        name, 'SPRINGFIELD, IL', '217-555-0100', '217-555-0199', 'SECRET99',
        str(level), '42', '01/05/1996', '3540', '59', 'GR', '24', 'Y', '1,2,3', '7',
        '12/31/99', '17', 'Z', '5', '9', '100', '2048', '04/01/70',
        'C:\\BBS\\MAIN\\', 'C:\\BBS\\GEN\\', 'Pat Sysop', 'JQP', '02:30', 'Y',
        'Y', 'N', '7', '15', '02/14/96', '21:45', '20:10',
        '999', '2', '300', '400', 'a comment', '4', '12',
    ]


class Scratch:
    """A directory with the languages, NORVX.CFG and DOOR.SYS."""

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix='norvx-door-')
        for f in glob.glob(os.path.join(build_dir(), 'languages', '*.cpl')) + \
                glob.glob(os.path.join(build_dir(), 'languages', '*.idx')):
            shutil.copy(f, self.dir)

    def remove(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def path(self, name):
        return os.path.join(self.dir, name)

    def write(self, name, lines):
        with open(self.path(name), 'wb') as f:
            f.write(''.join(l + CRLF for l in lines).encode('cp437'))

    def read(self, name):
        with open(self.path(name), 'rb') as f:
            return f.read().decode('cp437')

    def exists(self, name):
        return os.path.exists(self.path(name))

    def configure(self, base='MAIN', language='ENGLISH', style='U', sysop_level='100',
                  log='Y', good_user='N', items=None, bbs='Test BBS', cfg='NORVX.CFG',
                  drop='DOOR.SYS'):
        if items is None:
            items = [base, language, style, str(sysop_level), log, good_user]
        self.write(cfg, [self.path(drop), bbs, 'Pat', 'Sysop'] + items)

    def caller(self, name='Pat Caller', level=10, drop='DOOR.SYS'):
        os.makedirs(os.path.dirname(self.path(drop)), exist_ok=True)
        self.write(drop, door_sys_lines(name, level))

    def start(self, faketime=None, timeout=10, cfg='NORVX.CFG', answer_dsr=True):
        return Door([norvx(), cfg], cwd=self.dir, line='direct',
                    faketime=faketime, timeout=timeout, answer_dsr=answer_dsr)


def damage_language(s, name, cpl_bytes=None, idx_records=None):
    """ENGLISH copied as `name`, its .cpl or .idx cut short."""
    for ext, keep in (('cpl', cpl_bytes), ('idx', None if idx_records is None else 6 * idx_records)):
        with open(s.path('ENGLISH.' + ext), 'rb') as f:
            data = f.read()
        with open(s.path(name + '.' + ext), 'wb') as f:
            f.write(data if keep is None else data[:keep])


def record(date, command, message, language='ENGLISH'):
    return date + CRLF + language + CRLF + command + CRLF + message + CRLF


def command(recipient, base='MAIN'):
    options = ' /NET /TO:' if recipient == 'ALL' else ' /PRI /NET /TO:'
    return 'MSGFORM /LTR:reminder.out /MSG:' + base + options + recipient


def to_menu(d):
    """From the title screen to the main menu."""
    d.caller.wait_for('to continue', row=23)
    d.caller.send('x')
    d.caller.wait_for(') Change language', row=11)


def to_message_field(d, who, month, day, year, name=None):
    """Main-menu choice 2 through the date, to the empty message field (on
    the sysop's screen in a local session); the side that types."""
    c = d.caller or d.sysop
    c.send('2')
    c.wait_for('Enter a reminder for:', row=6)
    c.send(who)
    if name is not None:
        c.wait_for('> ')
        c.send(name + '\r')
    for text, row, col in ((month, 3, 65), (day, 4, 65), (year, 5, 65)):
        c.wait_until(lambda: c.text(row)[col - 1:col + 1] == '--')
        c.send(text if len(text) == (4 if row == 5 else 2) else text + '\r')
    c.wait_until(lambda: c.text(11)[8:69] == '-' * 61)
    return c


def fill_reminder(d, who, month, day, year, message, name=None):
    """Main-menu choice 2 through to the confirmation question (on the
    sysop's screen in a local session). `message` may be bytes, as the
    caller's terminal sends them."""
    c = to_message_field(d, who, month, day, year, name)
    enter = b'\r' if isinstance(message, bytes) else '\r'
    c.send(message if len(message) == 61 else message + enter)
    c.wait_until(lambda: c.text(16)[33:36] == '1) ')


def enter_reminder(d, who, month, day, year, message, name=None, confirm='1'):
    """fill_reminder, then the confirmation answer."""
    fill_reminder(d, who, month, day, year, message, name)
    (d.caller or d.sysop).send(confirm)


def leave(d):
    """The exit key from the main menu; the door's exit status."""
    d.caller.wait_for(') Change language', row=11)
    exit_key = '5' if '4) Review all' in d.caller.text(9) else '4'
    d.caller.send(exit_key)
    return d.wait_exit()
