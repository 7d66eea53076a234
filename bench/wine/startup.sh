#!/usr/bin/env bash
# Start-up time to the first row on the screen and peak memory of Vonta.exe
# with a list of 10,000 entries, against the floor program (bench_startup_probe)
# with the same list, and Vonta's cost over 100 to a million entries, all
# started the same way under the same Wine in the same run, interleaved. Not a
# test: it prints figures (minimum and median of the rounds). Options go to
# startup.py (--rounds N, --entries N, --large N, --cold-shell).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/wine-env.sh"
wine_bench_start "$root"
python3 "$root/bench/wine/startup.py" "$root/build/win" "$@"
