#!/usr/bin/env bash
# Runs one Windows program under Wine for ctest. The environment (WINEPREFIX,
# DISPLAY, the kept-alive wineserver) comes from scripts/wine-env.sh; a time
# limit keeps a stray message box from hanging the run.
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
exec timeout --kill-after=5 "${VONTA_WINE_TIMEOUT:-120}" wine "$@"
