#!/usr/bin/env bash
# Start-up time to the visible window and peak memory of Vonta.exe with a list
# of 10,000 entries, each as a ratio to our empty window program started the
# same way under the same Wine in the same run. Not a test: it prints figures.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
"$root/scripts/build.sh" win >/dev/null
source "$root/scripts/wine-env.sh"
trap wine_env_stop EXIT
wine_env_start "$root/build/wine-state-bench"
python3 "$root/bench/wine/startup.py" "$root/build/win" "$@"
