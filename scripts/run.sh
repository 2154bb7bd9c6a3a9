#!/usr/bin/env bash
# The main job: builds the module and the reference host, then runs an operator
# session: the host loads the module, reads what it announces and opens its
# business windows. Extra arguments go to the host program (see README).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRIMO_TESTS=OFF -DRIMO_BENCH=OFF >/dev/null
cmake --build build --target rimohost c_kestarimotrade
exec ./build/bin/rimohost "$@"
