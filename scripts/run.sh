#!/usr/bin/env bash
# The main job: builds the module and the reference host, then runs it: the
# host loads the module, opens its thirteen windows and plays every operator
# session of host/sessions in order against its simulated back office,
# printing what the operator did and saw and each voucher. Extra arguments go
# to the host program (see README: --session FILE, --fail K:KIND, --tree).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRIMO_TESTS=OFF -DRIMO_BENCH=OFF >/dev/null
cmake --build build --target rimohost c_kestarimotrade host_sessions
exec ./build/bin/rimohost "$@"
