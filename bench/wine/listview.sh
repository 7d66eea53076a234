#!/usr/bin/env bash
# What Wine's own list view costs for the whole-list commands, without the
# program around it (see bench/wine/listview_probe.cpp).
#   bench/wine/listview.sh [rows]   (1,000,000 by default; takes about 2 minutes)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
"$root/scripts/build.sh" win >/dev/null
source "$root/scripts/wine-env.sh"
trap wine_env_stop EXIT
wine_env_start "$root/build/wine-state-bench"
wine "$root/build/win/bench/wine/bench_listview_probe.exe" "${1:-1000000}"
