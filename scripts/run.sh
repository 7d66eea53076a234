#!/usr/bin/env bash
# Installs what is missing, builds the Windows program (only the program) and
# starts it under Wine, as a user's way in:
# - the program and its list live in a folder of their own outside the build
#   tree, so `rm -rf build` never deletes the list: $VONTA_RUN_DIR, by default
#   ${XDG_DATA_HOME:-~/.local/share}/vonta (Vonta.exe, Vonta.html, info.txt);
# - it runs in a Wine prefix of its own under build/wine-state-run, set up as
#   the tests' (CJK fonts linked, Wine drawing the frames) and kept between
#   runs, so the settings and the first-run notice stay as they were;
# - with a display of yours (DISPLAY set and reachable) on that display,
#   without one on a headless X server of its own (take a look with
#   `DISPLAY=:N import -window root shot.png`);
# - Ctrl+C (or the window's own close) ends it: Vonta is asked to close, as
#   its close box does, so the list is saved, before Wine and the X server stop.
# For entries in the Chinese code page (936): LC_ALL=zh_CN.UTF-8 ./scripts/run.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
say() { echo "run.sh: $*" >&2; }

"$root/scripts/setup.sh"
say "building Vonta.exe (build/win)"
"$root/scripts/build.sh" app >/dev/null

dir=${VONTA_RUN_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/vonta}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
for f in Vonta.exe Vonta.html; do
  cmp -s "$root/build/win/src/app/$f" "$dir/$f" || cp "$root/build/win/src/app/$f" "$dir/$f"
done
say "the program and its list: $dir (info.txt; VONTA_RUN_DIR names another folder)"

source "$root/scripts/wine-env.sh"
state="$root/build/wine-state-run"
mkdir -p "$state"
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  where="your display $DISPLAY"
  wine_kept_prefix "$state" Y
else
  [ -n "${DISPLAY:-}" ] && say "the display $DISPLAY does not answer: a headless one instead"
  wine_env_x
  where="the headless display $DISPLAY ($(xdpyinfo | sed -n 's/ *dimensions: *\([0-9x]*\).*/\1/p'))"
  wine_kept_prefix "$state" N
fi
say "Wine prefix: $WINEPREFIX"
say "starting Wine (its first start in a prefix takes a few seconds)"
setsid wineserver -p
trap wine_env_stop EXIT

# Wine (like the X server and the wineserver) in a session of its own, so
# that Ctrl+C reaches only this script, which then asks Vonta to close.
(cd "$dir" && exec setsid wine "$dir/Vonta.exe" </dev/null >>"$state/vonta.log" 2>&1) &
vonta=$!

close_vonta() {
  trap '' INT TERM
  say "asking Vonta to close (it saves the list)"
  wine taskkill /im Vonta.exe >/dev/null 2>&1 </dev/null || true
  for _ in $(seq 150); do
    kill -0 "$vonta" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$vonta" 2>/dev/null; then
    say "Vonta did not close within 15 s (a question of its may be open on $where): ending it"
    kill "$vonta" 2>/dev/null || true
  fi
}
trap 'close_vonta' INT TERM

# Tells where the window is once it shows, or that the first-run notice waits.
for _ in $(seq 300); do
  kill -0 "$vonta" 2>/dev/null || break
  if w=$(xdotool search --onlyvisible --name '^(Pellumo|Kestrova)1\.' 2>/dev/null | head -1) && [ -n "$w" ]; then
    geometry=$(xdotool getwindowgeometry "$w" | sed -n 's/ *Position: \([0-9,]*\).*/\1/p; s/ *Geometry: \([0-9x]*\)/ \1/p' | tr -d '\n')
    say "Vonta's window is on $where at $geometry; Ctrl+C here closes it"
    break
  fi
  if [ -z "${noticed:-}" ] && xdotool search --onlyvisible --name '^Information$' >/dev/null 2>&1; then
    noticed=1
    say "the first-run notice is open on $where: OK closes it (headless: DISPLAY=$DISPLAY xdotool key Return)"
  fi
  sleep 0.1
done
while kill -0 "$vonta" 2>/dev/null; do
  wait "$vonta" || true
done
say "Vonta has ended"
