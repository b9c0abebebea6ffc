#!/usr/bin/env python3
"""The build itself keeps the rooms: compiling a probe target (one source
file, seeing only the room it links) must fail on exactly the header of a
room it may not see, or build when it includes only what it may.
Usage: build_rooms.py BUILD_DIR TARGET fails HEADER | BUILD_DIR TARGET builds"""
import subprocess
import sys


def main() -> int:
    build, target, expect = sys.argv[1:4]
    run = subprocess.run(["cmake", "--build", build, "--target", target],
                         capture_output=True, text=True)
    said = run.stdout + run.stderr
    if expect == "builds":
        if run.returncode != 0:
            print(said)
            return 1
        return 0
    header = sys.argv[4]
    if run.returncode == 0:
        print(f"{target} built: {header} was reachable")
        return 1
    if f"{header}: No such file or directory" not in said:
        print(f"{target} failed, but not for {header}:\n{said}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
