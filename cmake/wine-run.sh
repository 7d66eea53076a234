#!/usr/bin/env bash
# Runs one Windows program under Wine for ctest. The environment (WINEPREFIX,
# DISPLAY, the kept-alive wineserver) comes from scripts/wine-env.sh; a time
# limit keeps a stray message box from hanging the run.
# Wine's loader now and then cannot start a program at all (the shared user
# data page cannot be mapped at its fixed address, c0000018): the program
# never ran, so it is started again. Wine's error lines stay on to show it.
export WINEDEBUG="${WINEDEBUG:--all},err+all"
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
err=$(mktemp)
trap 'rm -f "$err"' EXIT
for attempt in 1 2 3; do
  timeout --kill-after=5 "${VONTA_WINE_TIMEOUT:-120}" wine "$@" 2> >(tee "$err" >&2)
  rc=$?
  wait $! 2>/dev/null
  if [ "$rc" -eq 0 ] || ! grep -q "failed to map the shared user data" "$err"; then
    exit "$rc"
  fi
  echo "wine-run.sh: Wine could not start $1, starting it again" >&2
done
exit "$rc"
