"""Every test of a build tree runs with a time limit, and the tests that
need the machine to themselves run alone: read from ctest's own listing of
the tree, so a property lost on the way to ctest shows here.
Usage: test_time_limits.py <build tree> [program whose tests must run alone]..."""

import json
import os
import subprocess
import sys


def main(tree, *serial):
    listing = subprocess.run(["ctest", "--test-dir", tree, "--show-only=json-v1"], check=True,
                             stdout=subprocess.PIPE, text=True).stdout
    tests = json.loads(listing)["tests"]
    faults = []
    for test in tests:
        props = {p["name"]: p["value"] for p in test.get("properties", [])}
        if not props.get("TIMEOUT"):
            faults.append(f"{test['name']}: no time limit")
        programs = {os.path.splitext(os.path.basename(c))[0] for c in test.get("command", [])}
        if programs & set(serial) and not props.get("RUN_SERIAL"):
            faults.append(f"{test['name']}: does not run alone")
    if not tests:
        faults.append("no tests listed")
    print(f"{len(tests)} tests listed")
    for f in faults:
        print(f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
