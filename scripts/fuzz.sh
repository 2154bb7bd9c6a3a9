#!/usr/bin/env bash
# Builds the fuzz targets with clang (build-fuzz) and fuzzes each for SECONDS
# (default 60), one after the other, from its seed corpus. Per target it prints
# the runs done and whether anything was found; what was found is kept in
# build-fuzz/findings/<target>/. New inputs that reach further go to
# build-fuzz/corpus/<target>/, not into the project's seed corpus.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
bash scripts/setup.sh
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DRIMO_FUZZ=ON -DRIMO_BENCH=OFF >/dev/null
cmake --build build-fuzz --target fuzz_targets
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in fuzz/*_fuzz.cpp; do
    name=$(basename "$src" _fuzz.cpp)
    targets+=("$name")
  done
fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for name in "${targets[@]}"; do
  work=build-fuzz/corpus/$name findings=build-fuzz/findings/$name log=build-fuzz/fuzz-$name.log
  mkdir -p "$work" "$findings"
  set +e
  build-fuzz/bin/fuzz_"$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$findings/" -print_final_stats=1 "$work" "fuzz/corpus/$name" >"$log" 2>&1
  rc=$?
  set -e
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if [ "$rc" -eq 0 ]; then
    echo "$name: ${runs:-?} runs in ${seconds}s, nothing found"
  else
    status=1
    echo "$name: ${runs:-?} runs, FOUND something (exit $rc): $(ls "$findings" | tr '\n' ' ')"
    grep -m3 -E "ERROR|SUMMARY|runtime error" "$log" | sed 's/^/  /' || true
  fi
done
exit $status
