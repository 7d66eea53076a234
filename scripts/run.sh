#!/usr/bin/env bash
# Installs what is missing, builds the Windows program and starts it. On Linux
# it runs under Wine: on the current X display when there is one, otherwise in
# a headless X server of its own (for a look, take a screenshot with
# `import -window root shot.png` while it runs).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" win
exe="$root/build/win/src/app/Vonta.exe"
if [ -n "${DISPLAY:-}" ]; then
  export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  exec wine "$exe"
fi
source "$root/scripts/wine-env.sh"
trap wine_env_stop EXIT
wine_env_start "$root/build/wine-state-run"
echo "Vonta runs on the headless display $DISPLAY (Ctrl+C ends it)."
wine "$exe"
