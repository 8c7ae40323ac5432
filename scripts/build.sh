#!/usr/bin/env bash
# Configures and builds into build/ (Release): every target, or only the
# targets named on the command line (scripts/run.sh builds the program and
# its console check alone). BRIMO_WERROR=ON in the environment turns compiler
# warnings into errors (CI does). It runs CMAKE_BUILD_PARALLEL_LEVEL jobs
# when that is set, else one per processor.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIMO_WERROR="${BRIMO_WERROR:-OFF}" >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build build -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" "${targets[@]}"
