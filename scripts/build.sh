#!/usr/bin/env bash
# Configures and builds both trees: build/native (the core, its tests with
# sanitizers) and build/win (the Windows program and its tests, via mingw-w64).
#   scripts/build.sh [native|win|fuzz|all|app]   (app: only Vonta.exe and its help, in build/win)
# The Windows tree holds the program and its tests; VONTA_WINE_BENCH=1 adds the
# benchmark programs that bench/wine runs. VONTA_JOBS limits the parallel jobs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
which=${1:-all}
jobs=${VONTA_JOBS:-$(nproc)}

if [[ $which == native || $which == all ]]; then
  cxx=g++
  cmake -S "$root" -B "$root/build/native" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=$cxx -DVONTA_SANITIZE=ON >/dev/null
  cmake --build "$root/build/native" -j "$jobs"
fi
if [[ $which == fuzz || $which == all ]]; then
  cmake -S "$root" -B "$root/build/fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVONTA_BUILD_TESTS=OFF -DVONTA_FUZZ=ON >/dev/null
  cmake --build "$root/build/fuzz" -j "$jobs"
fi
if [[ $which == win || $which == all || $which == app ]]; then
  cmake -S "$root" -B "$root/build/win" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DVONTA_WINE_BENCH="$([[ -n ${VONTA_WINE_BENCH:-} ]] && echo ON || echo OFF)" >/dev/null
  targets=()
  [[ $which == app ]] && targets=(--target Vonta vonta_help)
  cmake --build "$root/build/win" -j "$jobs" "${targets[@]}"
fi
