#!/usr/bin/env bash
# Installs what is missing, builds the Windows program (only the program) and
# starts it under Wine. Either way it runs in a Wine prefix of its own, set up
# as the tests' (CJK fonts linked, Wine drawing the frames), never in the
# user's default prefix, where the Chinese texts would show as empty boxes:
# - with a display (DISPLAY set): on that display, in a prefix kept between
#   runs under build/wine-state-run, so the list's settings stay;
# - without: in a headless X server of its own (for a look, take a screenshot
#   with `import -window root shot.png` while it runs).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" app
exe="$root/build/win/src/app/Vonta.exe"
source "$root/scripts/wine-env.sh"
if [ -n "${DISPLAY:-}" ]; then
  wine_desktop_prefix "$root/build/wine-state-run"
  exec wine "$exe"
fi
trap wine_env_stop EXIT
wine_env_start "$root/build/wine-state-run"
echo "Vonta runs on the headless display $DISPLAY (Ctrl+C ends it)."
wine "$exe"
