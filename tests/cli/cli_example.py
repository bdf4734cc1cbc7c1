#!/usr/bin/env python3
"""Runs zenthra-cli on the help's first example and compares its output byte for byte.

Usage: cli_example.py LINE_END INPUT EXPECTED COMMAND...
EXPECTED is written with LF line ends; LINE_END (LF or CRLF) says which ones the program must
write. COMMAND is the program, after the emulator that runs it if there is one.
"""
import subprocess
import sys


def main(argv):
    line_end, input_path, expected_path, command = argv[1], argv[2], argv[3], argv[4:]
    with open(expected_path, "rb") as file:
        expected = file.read()
    if line_end == "CRLF":
        expected = expected.replace(b"\n", b"\r\n")
    with open(input_path, "rb") as stdin:
        run = subprocess.run(command + ["cov2corr", "--cov", "-"], stdin=stdin,
                             capture_output=True, timeout=120, check=False)
    if run.returncode != 0:
        print(f"zenthra-cli exited with {run.returncode}: {run.stderr!r}")
        return 1
    if run.stdout != expected:
        print(f"zenthra-cli printed\n{run.stdout!r}\ninstead of\n{expected!r}")
        return 1
    print(f"zenthra-cli cov2corr: {line_end} output as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
