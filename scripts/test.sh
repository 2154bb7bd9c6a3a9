#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test; then builds the fuzz targets with clang (build-fuzz) and runs
# each over its seed corpus only (scripts/fuzz.sh fuzzes).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRIMO_SANITIZE=ON -DRIMO_BENCH=ON >/dev/null
cmake --build build-asan
cd build-asan
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --output-on-failure -j "$(nproc)"
cd ..
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DRIMO_FUZZ=ON -DRIMO_BENCH=OFF >/dev/null
cmake --build build-fuzz --target fuzz_targets
cd build-fuzz
ctest --output-on-failure -L fuzz -j "$(nproc)"
