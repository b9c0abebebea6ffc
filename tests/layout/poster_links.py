#!/usr/bin/env python3
"""norvxmsg holds no code of the framework or the door: none of the symbols
those libraries define (the screens, the session, the drop-file readers) is
defined in the program. Usage: poster_links.py NM NORVXMSG LIBRARY..."""
import subprocess
import sys

# Named so a failure says at once what came along.
TELLING = ("OpenDoor", "InputField", "CloseDoor", "ShowText", "ReadDropFileLines")
STRONG = set("TDBR")  # defined, global, not weak: what only one object can own


def defined(nm: str, path: str) -> set:
    out = subprocess.run([nm, "--defined-only", "-C", path], check=True,
                         capture_output=True, text=True).stdout
    names = set()
    for line in out.splitlines():
        parts = line.split(" ", 2)
        if len(parts) == 3 and parts[1] in STRONG:
            names.add(parts[2])
        elif len(parts) == 2 and parts[0] in STRONG:  # no address in some nm outputs
            names.add(parts[1])
    return names


def main() -> int:
    nm, program, libraries = sys.argv[1], sys.argv[2], sys.argv[3:]
    inside = defined(nm, program)
    found = sorted(n for lib in libraries for n in defined(nm, lib) & inside)
    found += sorted(n for n in inside if any(n.startswith(t + "(") for t in TELLING))
    for name in dict.fromkeys(found):
        print(f"{program} holds {name}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
