"""Every test of a build tree runs with a time limit; the tests of programs
that hold a processor of their own (a busy loop) run alone or count two
processors for ctest -j; and with --own-wine every other test of the tree
runs in a Wine of its own (cmake/own-wine.sh), so that ctest may run them
side by side. Read from ctest's own listing of the tree, so a property lost
on the way to ctest shows here.
Usage: test_time_limits.py <build tree> [--own-wine] [program that holds a processor]..."""

import json
import os
import subprocess
import sys

SELF = "suite.time_limits"


def main(tree, *args):
    own_wine = "--own-wine" in args
    busy = {a for a in args if a != "--own-wine"}
    listing = subprocess.run(["ctest", "--test-dir", tree, "--show-only=json-v1"], check=True,
                             stdout=subprocess.PIPE, text=True).stdout
    tests = json.loads(listing)["tests"]
    faults = []
    for test in tests:
        props = {p["name"]: p["value"] for p in test.get("properties", [])}
        if not props.get("TIMEOUT"):
            faults.append(f"{test['name']}: no time limit")
        if test["name"] == SELF:
            continue
        command = test.get("command", [])
        programs = {os.path.splitext(os.path.basename(c))[0] for c in command}
        if programs & busy and not props.get("RUN_SERIAL") and float(props.get("PROCESSORS", 1)) < 2:
            faults.append(f"{test['name']}: neither runs alone nor counts the processor its loop holds")
        if own_wine and "own-wine" not in programs:
            faults.append(f"{test['name']}: does not run in a Wine of its own")
    if not tests:
        faults.append("no tests listed")
    print(f"{len(tests)} tests listed")
    for f in faults:
        print(f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
