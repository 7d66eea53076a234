#!/usr/bin/env bash
# Makes the release for users: dist/Vonta-<version>-win64.zip (Vonta.exe,
# Vonta.html, README.txt, LICENSE.txt) and dist/SHA256SUMS beside it, then
# checks what it made (the zip's content, the program's headers and imports).
#
# Two runs on the same commit give the same bytes, wherever the clone lies:
# - the program: a release tree of its own (no tests), stripped by the linker
#   (no debug information, no symbols, no link to a debug file), the linker's
#   --no-insert-timestamp (the PE header's date is 0), source and build folders
#   mapped away from the code (-ffile-prefix-map), the resources without dates;
# - the zip: written by the script below, its entries in a fixed order, each
#   dated at the commit's time (SOURCE_DATE_EPOCH, from git unless set), with
#   fixed attributes and no extra fields, no folder names, the text files
#   with CR LF line ends, compressed by the same zlib at its highest level.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ -n "${VONTA_SKIP_SETUP:-}" ] || "$root/scripts/setup.sh"

version=$(sed -n 's/^project(Vonta VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
name=Vonta-$version-win64
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct 2>/dev/null) ||
    { echo "release.sh: not a git clone: set SOURCE_DATE_EPOCH to the release's time" >&2; exit 1; }
fi
export SOURCE_DATE_EPOCH
if [ -n "$(git -C "$root" status --porcelain --untracked-files=no 2>/dev/null)" ]; then
  echo "release.sh: the tree has changes not committed: this zip is not the commit's" >&2
fi

build=$root/build/release
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DVONTA_BUILD_TESTS=OFF -DVONTA_DEBUG_FILE=OFF >/dev/null
cmake --build "$build" -j "${VONTA_JOBS:-$(nproc)}" --target Vonta vonta_help >/dev/null

dist=$root/dist
mkdir -p "$dist"
rm -f "$dist/$name.zip" "$dist/SHA256SUMS"
python3 - "$root" "$build/src/app" "$version" "$dist/$name.zip" <<'PY'
import os, sys, time, zipfile
root, app, version, out = sys.argv[1:]
def text(path, **subst):
    with open(path, encoding="utf-8") as f:
        s = f.read()
    for k, v in subst.items():
        s = s.replace("@" + k + "@", v)
    return s.replace("\r\n", "\n").replace("\n", "\r\n").encode("utf-8")
def binary(path):
    with open(path, "rb") as f:
        return f.read()
entries = [
    ("Vonta.exe", binary(os.path.join(app, "Vonta.exe"))),
    ("Vonta.html", binary(os.path.join(app, "Vonta.html"))),
    ("README.txt", text(os.path.join(root, "scripts", "release", "README.txt"), VERSION=version)),
    ("LICENSE.txt", text(os.path.join(root, "LICENSE"))),
]
# A zip holds local times from 1980 on; the commit's UTC time is written as is.
stamp = time.gmtime(max(int(os.environ["SOURCE_DATE_EPOCH"]), 315532800))[:6]
with zipfile.ZipFile(out, "w") as z:
    for name, data in entries:
        info = zipfile.ZipInfo(name, date_time=stamp)
        info.create_system = 0          # MS-DOS attributes, as Windows writes them
        info.external_attr = 0x20       # "archive"
        info.compress_type = zipfile.ZIP_DEFLATED
        z.writestr(info, data, compresslevel=9)
PY
(cd "$dist" && sha256sum "$name.zip" >SHA256SUMS)

python3 "$root/scripts/release/check.py" "$dist/$name.zip"
echo "$dist/$name.zip ($(stat -c %s "$dist/$name.zip") bytes; Vonta.exe $(stat -c %s "$build/src/app/Vonta.exe") bytes)"
cat "$dist/SHA256SUMS"
