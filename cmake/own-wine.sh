#!/usr/bin/env bash
# Runs one test for ctest in a Wine of its own: a fresh copy of the booted
# prefix, its own kept-alive wineserver and its own X screen. Tests so run
# side by side share no screen, focus, clipboard, tray or registry, and none
# finds what an earlier one left there.
#   cmake/own-wine.sh <seconds> <command>...
# The run's Wine (scripts/wine-env.sh, wine_env_start) names the folder that
# holds the template. The command is ended after <seconds>, before ctest's
# own limit, so that its Wine and X server are stopped in every case. Its
# temporary files (TMPDIR: the folders of the programs it starts) go with
# it, unless it failed.
set -uo pipefail
limit=$1
shift
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/wine-env.sh"
if [ -z "${WINEPREFIX:-}" ]; then
  echo "own-wine.sh: no WINEPREFIX: start scripts/wine-env.sh's wine_env_start first" >&2
  exit 1
fi
TMPDIR=$(mktemp -d "${TMPDIR:-/tmp}/vonta-test-XXXXXX")
export TMPDIR
rc=1
end() {
  wine_env_stop
  if [ "$rc" -eq 0 ]; then
    rm -rf "$TMPDIR"
  else
    echo "own-wine.sh: the test's temporary files are kept in $TMPDIR" >&2
  fi
}
trap end EXIT
wine_env_own "$(dirname "$WINEPREFIX")" || exit 1
timeout --kill-after=10 "$limit" "$@"
rc=$?
[ "$rc" -eq 124 ] && echo "own-wine.sh: $* ended after $limit s" >&2
exit "$rc"
