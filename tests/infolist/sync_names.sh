#!/usr/bin/env bash
# With a real Syncthing pair on loopback (no discovery, relays or ignore
# patterns): saves of the Windows build run again and again in one folder
# for a while, a killed save's pair of copies lies beside them, and a file of
# the names earlier versions wrote too (Syncthing carries that one over,
# until the next save removes it). Prints what reached the other folder:
# info.txt must, no file of a save's own names may.
#   tests/infolist/sync_names.sh   (after scripts/build.sh win, in the tests' Wine prefix)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
exe="$root/build/win/tests/infolist/infolist_save_loop.exe"
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
for side in a b; do
  mkdir -p "$work/$side/home" "$work/$side/folder"
  syncthing generate --home="$work/$side/home" --no-default-folder 2>&1 |
    sed -n 's/^Device ID: //p' >"$work/$side/id"
  port >"$work/$side/port"
done
config() { # side other
  local me=$1 other=$2
  cat >"$work/$me/home/config.xml" <<XML
<configuration version="36">
  <folder id="list" label="list" path="$work/$me/folder" type="sendreceive" rescanIntervalS="3600" fsWatcherEnabled="true" fsWatcherDelayS="1">
    <device id="$(cat "$work/a/id")"></device>
    <device id="$(cat "$work/b/id")"></device>
  </folder>
  <device id="$(cat "$work/$me/id")" name="$me"><address>dynamic</address></device>
  <device id="$(cat "$work/$other/id")" name="$other"><address>tcp://127.0.0.1:$(cat "$work/$other/port")</address></device>
  <gui enabled="false"></gui>
  <options>
    <listenAddress>tcp://127.0.0.1:$(cat "$work/$me/port")</listenAddress>
    <globalAnnounceEnabled>false</globalAnnounceEnabled>
    <localAnnounceEnabled>false</localAnnounceEnabled>
    <relaysEnabled>false</relaysEnabled>
    <natEnabled>false</natEnabled>
    <urAccepted>-1</urAccepted>
    <reconnectionIntervalS>1</reconnectionIntervalS>
    <autoUpgradeIntervalH>0</autoUpgradeIntervalH>
    <crashReportingEnabled>false</crashReportingEnabled>
  </options>
</configuration>
XML
}
config a b
config b a
a="$work/a/folder"
b="$work/b/folder"
python3 -c "import sys; sys.stdout.buffer.write(b''.join(b'entry %06d\r\n' % n for n in range(200000)))" >"$a/info.txt"
# What a save killed between its renames leaves, and a name of earlier versions.
printf 'old\r\n' >"$a/~syncthing~info.txt.4242.999.tmp"
printf 'new\r\n' >"$a/~syncthing~info.txt.4242.0.tmp"
printf 'x\r\n' >"$a/info.txt.4243.0.tmp"
for side in a b; do
  syncthing serve --home="$work/$side/home" --no-browser --no-restart >"$work/$side/log" 2>&1 &
  pids+=($!)
done
inotifywait -q -m -e create -e moved_to --format '%e %f' "$b" >"$work/b-events" &
pids+=($!)
for ((i = 0; i < ${SYNC_WAIT:-60}; i++)); do
  [[ -e "$b/info.txt" ]] && break
  sleep 1
done
# Saves in a loop for a while: their temporary files come and go in a.
wine "$exe" loop "Z:$a" >/dev/null 2>&1 &
saver=$!
sleep ${SYNC_SAVE_SECONDS:-8}
kill -KILL "$saver" 2>/dev/null || true
sleep 6
echo "in a: $(cd "$a" && ls -A | tr '\n' ' ')"
echo "in b: $(cd "$b" && ls -A | tr '\n' ' ')"
echo "created in b: $(sort -u "$work/b-events" | tr '\n' ';')"
if [[ -e "$b/info.txt" ]] && ! ls -A "$b" | grep -q '^~syncthing~info\.txt\.'; then
  echo "ok: info.txt reached b, no file of a save's names did"
else
  echo "FAILED"
  exit 1
fi
