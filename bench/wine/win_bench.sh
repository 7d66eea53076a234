#!/usr/bin/env bash
# The Windows build's load, save and drag payload under Wine against raw Win32
# calls (see bench/wine/win_bench.cpp). Not a test: it prints figures.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
"$root/scripts/build.sh" win >/dev/null
source "$root/scripts/wine-env.sh"
trap wine_env_stop EXIT
wine_env_start "$root/build/wine-state-bench"
wine "$root/build/win/bench/wine/bench_win.exe" "$@"
