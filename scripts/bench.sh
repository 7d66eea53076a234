#!/usr/bin/env bash
# Builds and runs the benchmarks (not part of the tests). Each prints its
# ratios against a baseline measured in the same run, with the goal beside it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build/bench" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVONTA_BUILD_TESTS=OFF -DVONTA_BENCH=ON >/dev/null
cmake --build "$root/build/bench" -j "$(nproc)"
# The Windows programs and their helpers, before any script runs them.
VONTA_WINE_BENCH=1 "$root/scripts/build.sh" win >/dev/null
for b in "$root"/build/bench/bench/*/bench_*; do
  [ -x "$b" ] && "$b" --benchmark_repetitions=12 --benchmark_report_aggregates_only=true
done
bash "$root/bench/wine/win_bench.sh"
bash "$root/bench/wine/startup.sh"
bash "$root/bench/wine/large_list.sh" 1000000
bash "$root/bench/wine/listview.sh"
bash "$root/bench/wine/slide.sh"
bash "$root/bench/wine/fill.sh"
