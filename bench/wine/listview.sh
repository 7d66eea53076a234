#!/usr/bin/env bash
# What Wine's own list view costs for the whole-list commands, without the
# program around it (see bench/wine/listview_probe.cpp).
#   bench/wine/listview.sh [rows]   (1,000,000 by default; takes about 2 minutes)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/wine-env.sh"
wine_bench_start "$root"
wine "$root/build/win/bench/wine/bench_listview_probe.exe" "${1:-1000000}"
