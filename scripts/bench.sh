#!/usr/bin/env bash
# Builds and runs the benchmarks (not part of the tests). Each prints its
# ratios against a baseline measured in the same run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build/bench" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVONTA_BUILD_TESTS=OFF -DVONTA_BENCH=ON >/dev/null
cmake --build "$root/build/bench" -j "$(nproc)"
for b in "$root"/build/bench/bench/*/bench_*; do
  [ -x "$b" ] && "$b"
done
for s in "$root"/bench/wine/*.sh; do
  [ -f "$s" ] && bash "$s"
done
