#!/usr/bin/env bash
# Frames per 400 ms auto-hide slide of a real window under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
"$root/scripts/build.sh" win >/dev/null
source "$root/scripts/wine-env.sh"
trap wine_env_stop EXIT
wine_env_start "$root/build/wine-state-bench"
wine "$root/build/win/bench/wine/bench_slide_wine.exe"
