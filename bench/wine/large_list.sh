#!/usr/bin/env bash
# Vonta with a large info.txt (100,000 entries by default) under Wine: time to
# the visible window, and how soon the list shows End, Home, Page_Down, a new
# entry (Ctrl+Insert, its edit left with Escape) deleted again (Ctrl+Delete),
# type-to-find of the only entry that starts with "z", the last one (a search
# through the whole list), with nothing and then with the first row selected,
# then the whole list selected with Ctrl+A, dropped again (Home), selected
# from its first row to its end (Shift+Ctrl+End) and deleted (Ctrl+Delete).
# Each time runs from the key to the first change of the rows' pixels, read
# from the X server. Screenshots go to the folder given.
#   bench/wine/large_list.sh [entries] [screenshot-folder]
# Not a test: it prints figures. Builds build/win first (VONTA_EXE names
# another Vonta.exe to try instead).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
entries=${1:-100000}
shots=${2:-$root/build/bench-shots}
mkdir -p "$shots"
source "$root/scripts/wine-env.sh"
if [ -n "${VONTA_EXE:-}" ]; then
  trap wine_env_stop EXIT
  wine_env_start "$root/build/wine-state-bench"
else
  wine_bench_start "$root"
fi
wine_bench_vonta_folder "$root" large "${VONTA_EXE:-$root/build/win/src/app/Vonta.exe}"
python3 -c "open('$folder/info.txt', 'wb').write(b''.join(
    b'entry %06d someone@example.com\r\n' % i for i in range($entries - 1)) + b'zulu, the last entry\r\n')"

ms() { echo $(( ($(date +%s%N) - $1) / 1000000 )); }
t0=$(date +%s%N)
(cd "$folder" && wine "$folder/Vonta.exe" </dev/null >/dev/null 2>&1 &)
until id=$(xdotool search --onlyvisible --name Pellumo1.4 2>/dev/null); do sleep 0.005; done
echo "$entries entries: window visible after $(ms "$t0") ms"
sleep 1

# The window floats at (200, 200): the list's rows, without the advertisement,
# read from the X server (bench/wine/screen.py) until a key changes them.
rows="220 242 255 150"
shown() { python3 "$root/bench/wine/screen.py" key "$1" $rows; }
t0=$(date +%s%N); xdotool getmouselocation >/dev/null; xdo_ms=$(ms "$t0")
echo "(each figure includes xdotool's own start, about $xdo_ms ms)"
xdotool mousemove 300 266 click 1   # a row: the list takes the focus
sleep 1
import -window root "$shots/large-start.png"
report() {
  local key=$1 took=$2 what=${3:-}
  [ "$took" = none ] && took="(no change in 300 s)"
  if [ "$what" = whole ]; then
    verdict=$([ "$took" -le 1000 ] 2>/dev/null && echo ok || echo MISSED)
    echo "$key (whole list) shown after $took ms (goal <= 1000 ms) $verdict"
  else
    echo "$key${what:+ ($what)} shown after $took ms"
  fi
  import -window root "$shots/large-$key.png"
  sleep 0.5
}
for key in End Home Page_Down ctrl+Insert Escape ctrl+Delete; do
  report "$key" "$(shown "$key")"
done
report z "$(shown z)" "type-to-find, nothing selected"

# Type-to-find with a row selected: Home selects the first row, z moves the
# selection to the last entry; n times, with its goal.
finds=()
for _ in 1 2 3 4 5 6; do
  xdotool key Home; sleep 2   # its own repaint takes most of a second
  took=$(shown z)
  finds+=("${took/none/300000}")
  sleep 0.3
done
python3 -c "
import statistics, sys
t = [int(v) for v in sys.argv[1:]]
m = statistics.median(t)
print(f'z (type-to-find, a row selected) shown after min {min(t)} median {m:.0f} ms, n = {len(t)} '
      f'(goal <= 50 ms) {\"ok\" if m <= 50 else \"MISSED\"}')" "${finds[@]}"
import -window root "$shots/large-find-selected.png"

# Home selects the first row; then the whole-list commands: every row
# selected with Ctrl+A, dropped again with Home, selected from the first row
# to the end, and deleted.
report Home "$(shown Home)"
report ctrl+a "$(shown ctrl+a)" whole
report Home "$(shown Home)"
report shift+ctrl+End "$(shown shift+ctrl+End)" whole
report ctrl+Delete "$(shown ctrl+Delete)" whole
echo "screenshots in $shots"
