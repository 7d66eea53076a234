#!/usr/bin/env bash
# The Windows build's load, save and drag payload under Wine against raw Win32
# calls (see bench/wine/win_bench.cpp). Not a test: it prints figures.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/wine-env.sh"
wine_bench_start "$root"
wine "$root/build/win/bench/wine/bench_win.exe" "$@"
