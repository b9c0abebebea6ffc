#!/usr/bin/env python3
"""Every #include "room/..." of a source folder names its own room or one it
may include. Usage: include_rooms.py SOURCE_DIR; exit status 1 with the
offending lines when a file includes one from a higher (or a side) room."""
import pathlib
import re
import sys

# Each room and the rooms below it that it may include.
ALLOWED = {
    "platform": set(),
    "terminal": {"platform"},
    "language": {"platform"},
    "dropfiles": {"platform"},
    "framework": {"dropfiles", "language", "terminal", "platform"},
    "reminders": {"dropfiles", "language", "platform"},
    "door": {"reminders", "framework", "dropfiles", "language", "terminal", "platform"},
    "poster": {"reminders", "language", "platform"},
    "langedit": {"language", "terminal", "platform"},
    "msgform": {"platform"},
}
SOURCE_SUFFIXES = {".cpp", ".h"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"/]+)/')


def faults(source: pathlib.Path):
    for room, allowed in ALLOWED.items():
        folder = source / room
        if not folder.is_dir():
            continue
        for path in sorted(folder.rglob("*")):
            if path.suffix not in SOURCE_SUFFIXES:
                continue
            for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = match.group(1)
                if target != room and target not in allowed:
                    yield f"{path.relative_to(source)}:{number}: {room}/ may not include {target}/"


def main() -> int:
    found = list(faults(pathlib.Path(sys.argv[1])))
    for fault in found:
        print(fault)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
