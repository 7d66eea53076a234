#!/usr/bin/env bash
# Start-up time to the visible window and peak memory of Vonta.exe with a list
# of 10,000 entries, against our empty window program and against an empty
# window with the program's platform set-up, all started the same way under the
# same Wine in the same run. Not a test: it prints figures. Options go to
# startup.py (--rounds N, --entries N, --large N, --parts, --cold-shell).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/wine-env.sh"
wine_bench_start "$root"
python3 "$root/bench/wine/startup.py" "$root/build/win" "$@"
