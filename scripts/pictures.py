#!/usr/bin/python3
"""Renders the real screens of the door and of parlex into SVG pictures:
one walk through the door on pseudo-terminals (title, main menu, a reminder
being entered, the review, the language menu) and parlex's editing screen,
each drawn from the terminal's cells as an independent terminal (pyte) saw
them.

    scripts/pictures.py [OUTPUT_DIR]     (default docs/pictures)

NORVX_BUILD_DIR names the build (default build/). scripts/pictures.sh
builds first and writes the pictures the README shows."""

import glob
import os
import shutil
import sys
import tempfile
from xml.sax.saxutils import escape

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, 'tests', 'e2e'))
os.environ.setdefault('NORVX_BUILD_DIR', os.path.join(ROOT, 'build'))
from door_session import fill_reminder  # noqa: E402
from harness import COLS, Door, build_dir  # noqa: E402

CELL_W, CELL_H, FONT_SIZE, BASELINE = 9, 18, 15, 14
# The 16 PC text colours as a VGA shows them.
PALETTE = ['#000000', '#0000aa', '#00aa00', '#00aaaa', '#aa0000', '#aa00aa', '#aa5500',
           '#aaaaaa', '#555555', '#5555ff', '#55ff55', '#55ffff', '#ff5555', '#ff55ff',
           '#ffff55', '#ffffff']
CRLF = '\r\n'
WHEN = '@2026-12-20 20:15:00'
CALLER = 'Pat Caller'
REMINDERS = [
    ('12-24-2026', 'ENGLISH', 'Pat Caller', 'Wrap the presents before the family arrives'),
    ('ALL-01-2027', 'ENGLISH', 'ALL', 'The board is down for backups on the first'),
    ('01-15-2027', 'ENGLISH', 'Pat Caller', 'Renew the domain name'),
]


def svg(side, rows):
    """The screen's first `rows` rows: a rectangle per run of one background,
    a text per run of one colour, each run stretched to its cells."""
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
             'viewBox="0 0 %d %d">' % (COLS * CELL_W, rows * CELL_H, COLS * CELL_W, rows * CELL_H),
             '<rect width="100%" height="100%" fill="#000000"/>',
             '<g font-family="DejaVu Sans Mono, Menlo, Consolas, monospace" font-size="%d" '
             'xml:space="preserve">' % FONT_SIZE]
    for row in range(1, rows + 1):
        cells = [side.cell(row, col) for col in range(1, COLS + 1)]
        y = (row - 1) * CELL_H
        for start, end, cell in runs(cells, lambda c: c.bg):
            if cell.bg != 0:
                parts.append('<rect x="%d" y="%d" width="%d" height="%d" fill="%s"/>' % (
                    start * CELL_W, y, (end - start) * CELL_W, CELL_H, PALETTE[cell.bg % 16]))
        for start, end, cell in runs(cells, lambda c: c.fg):
            text = ''.join(c.char for c in cells[start:end])
            if not text.strip():
                continue
            parts.append('<text x="%d" y="%d" fill="%s" textLength="%d" '
                         'lengthAdjust="spacingAndGlyphs">%s</text>' % (
                             start * CELL_W, y + BASELINE, PALETTE[cell.fg % 16],
                             (end - start) * CELL_W, escape(text)))
    parts += ['</g>', '</svg>']
    return '\n'.join(parts) + '\n'


def runs(cells, key):
    start = 0
    for i in range(1, len(cells) + 1):
        if i == len(cells) or key(cells[i]) != key(cells[start]):
            yield start, i, cells[start]
            start = i


def door_directory(folder):
    for f in glob.glob(os.path.join(build_dir(), 'languages', '*.cpl')) + \
            glob.glob(os.path.join(build_dir(), 'languages', '*.idx')):
        shutil.copy(f, folder)

    def write(name, lines):
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(''.join(line + CRLF for line in lines).encode('cp437'))

    write('NORVX.CFG', [os.path.join(folder, 'DOOR.SYS'), 'Night Owl BBS', 'Sam', 'Sysop',
                        'MAIN', 'ENGLISH', 'U', '90', 'N', 'Y'])
    write('GOODUSER.TXT', ['Good user of the month: Lee, who never misses a birthday.'])
    write('DOOR.SYS', [
        'COM1:', '38400', '8', '1', '38400', 'Y', 'N', 'Y', 'Y', CALLER, 'SPRINGFIELD, IL',
        '217-555-0100', '217-555-0199', 'SECRET99', '90', '42', '01/05/1996', '3540', '59',
        'GR', '24', 'Y', '1,2,3', '7', '12/31/99', '17', 'Z', '5', '9', '100', '2048',
        '04/01/70', 'C:\\BBS\\MAIN\\', 'C:\\BBS\\GEN\\', 'Sam Sysop', 'PAT', '02:30', 'Y',
        'Y', 'N', '7', '15', '02/14/96', '21:45', '20:10', '999', '2', '300', '400',
        'a comment', '4', '12'])
    lines = []
    for date, language, to, message in REMINDERS:
        options = ' /NET /TO:' if to == 'ALL' else ' /PRI /NET /TO:'
        lines += [date, language, 'MSGFORM /LTR:reminder.out /MSG:MAIN' + options + to, message]
    write('REMIND.DAT', lines)


def keep_until_menu(c, pictures):
    """Keeps every reminder of the review; the picture shows the first two."""
    def questions():
        return c.raw.count(b'this reminder?')

    def at_menu():
        return ') Change language' in c.text(11)

    c.wait_until(lambda: questions() >= 1)
    while not at_menu():
        asked = questions()
        if asked == 2:
            pictures['review'] = svg(c, 23)
        c.send('2')
        c.wait_until(lambda: at_menu() or questions() > asked or
                     'to continue' in '\n'.join(c.lines()))
        if 'to continue' in '\n'.join(c.lines()) and not at_menu():
            c.send('x')
            c.wait_until(at_menu)


def door_pictures(folder, out):
    pictures = {}
    with Door([os.path.join(build_dir(), 'door', 'norvx'), 'NORVX.CFG'], cwd=folder,
              line='direct', faketime=WHEN, timeout=20) as d:
        c = d.caller
        c.wait_for('to continue', row=23)
        pictures['title'] = svg(c, 23)
        c.send('x')
        c.wait_for(') Change language', row=11)
        pictures['menu'] = svg(c, 23)
        fill_reminder(d, '1', '12', '31', '2026', 'Call Grandma to wish her a happy new year')
        pictures['entry'] = svg(c, 23)
        c.send('3')
        c.wait_for(') Change language', row=11)
        c.send('3')
        keep_until_menu(c, pictures)
        c.send('6')
        c.wait_until(lambda: 'h)' in '\n'.join(c.lines()))
        pictures['language'] = svg(c, 23)
        c.send('b')
        c.wait_for(') Change language', row=11)
        c.send('5')
        d.wait_exit()
    for name, picture in pictures.items():
        with open(os.path.join(out, name + '.svg'), 'w') as f:
            f.write(picture)


def parlex_picture(folder, out):
    shutil.copy(os.path.join(ROOT, 'languages', 'ENGLISH.lng'), folder)
    with Door([os.path.join(build_dir(), 'langedit', 'parlex'), 'ENGLISH.lng'], cwd=folder,
              line='none', timeout=20) as d:
        d.sysop.wait_for('<F1>: Help Screen', row=24)
        picture = svg(d.sysop, 24)
        d.sysop.send('\x1b')
        d.sysop.wait_for('Compil language ?')
        d.sysop.send('n')
        d.wait_exit()
    with open(os.path.join(out, 'parlex.svg'), 'w') as f:
        f.write(picture)


def main():
    out = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, 'docs', 'pictures'))
    os.makedirs(out, exist_ok=True)
    folder = tempfile.mkdtemp(prefix='norvx-pictures-')
    try:
        door_directory(folder)
        door_pictures(folder, out)
        parlex_picture(folder, out)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    print('pictures in', out)


if __name__ == '__main__':
    main()
