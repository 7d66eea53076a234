#!/usr/bin/env bash
# Frames per 400 ms auto-hide slide of a real window under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/wine-env.sh"
wine_bench_start "$root"
wine "$root/build/win/bench/wine/bench_slide_wine.exe"
