#!/usr/bin/env bash
# Vonta with a large info.txt (100,000 entries by default) under Wine: time to
# the visible window, and how soon the list shows End, Home, Page_Down, a new
# entry (Ctrl+Insert, its edit left with Escape) deleted again (Ctrl+Delete),
# type-to-find of the only entry that starts with "z", the last one (a search
# through the whole list), then the whole list selected with Ctrl+A, dropped
# again (Home), selected from its first row to its end (Shift+Ctrl+End) and
# deleted (Ctrl+Delete), each less the time one
# look at the screen takes. Screenshots go to the folder given.
#   bench/wine/large_list.sh [entries] [screenshot-folder]
# Not a test: it prints figures. Builds build/win first (VONTA_EXE names
# another Vonta.exe to try instead).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
entries=${1:-100000}
shots=${2:-$root/build/bench-shots}
mkdir -p "$shots"
[ -n "${VONTA_EXE:-}" ] || "$root/scripts/build.sh" win >/dev/null
source "$root/scripts/wine-env.sh"
trap 'end_ours; wine_env_stop' EXIT
wine_env_start "$root/build/wine-state-bench"

folder=$(mktemp -d /tmp/vonta-large-XXXXXX)
marker=$(basename "$folder")
# Ends this run's Windows processes, found by their folder, by their ids.
end_ours() {
  local pid
  for pid in $(pgrep -f "$marker" || true); do
    grep -q "$marker" "/proc/$pid/cmdline" 2>/dev/null && kill -9 "$pid" 2>/dev/null || true
  done
  rm -rf "$folder"
}

wine reg add 'HKCU\Software\qelt2000\Vonta14' /ve /t REG_BINARY /f /d "$(python3 -c "
import sys; sys.path.insert(0, '$root/bench/wine'); import startup
print(startup.floating_record().hex())")" >/dev/null 2>&1
cp "${VONTA_EXE:-$root/build/win/src/app/Vonta.exe}" "$folder/Vonta.exe"
python3 -c "open('$folder/info.txt', 'wb').write(b''.join(
    b'entry %06d someone@example.com\r\n' % i for i in range($entries - 1)) + b'zulu, the last entry\r\n')"

ms() { echo $(( ($(date +%s%N) - $1) / 1000000 )); }
t0=$(date +%s%N)
(cd "$folder" && wine "$folder/Vonta.exe" </dev/null >/dev/null 2>&1 &)
until id=$(xdotool search --onlyvisible --name Pellumo1.4 2>/dev/null); do sleep 0.005; done
echo "$entries entries: window visible after $(ms "$t0") ms"
sleep 1

# The window floats at (200, 200): the list's rows, without the advertisement.
look() { import -window root -crop 255x150+220+242 rgb:- 2>/dev/null | md5sum; }
t0=$(date +%s%N); look >/dev/null; look_ms=$(ms "$t0")
echo "one look at the screen takes $look_ms ms (subtracted below)"
xdotool mousemove 300 266 click 1   # a row: the list takes the focus
sleep 1
import -window root "$shots/large-start.png"
# Home selects the first row again after the delete cleared the selection;
# the last four are the whole-list commands, with their goal.
step=0
for key in End Home Page_Down ctrl+Insert Escape ctrl+Delete z Home ctrl+a Home shift+ctrl+End ctrl+Delete; do
  step=$((step + 1))
  before=$(look)
  t0=$(date +%s%N)
  xdotool key "$key"
  until [ "$(look)" != "$before" ]; do
    [ "$(ms "$t0")" -gt 300000 ] && { echo "$key: no change in 300 s"; break; }
  done
  shown=$(( $(ms "$t0") - look_ms ))
  if [ "$step" -ge 9 ]; then
    verdict=$([ "$shown" -le 1000 ] && echo ok || echo MISSED)
    echo "$key (whole list) shown after about $shown ms (goal <= 1000 ms) $verdict"
  else
    echo "$key shown after about $shown ms"
  fi
  import -window root "$shots/large-$key.png"
  sleep 0.5
done
echo "screenshots in $shots"
