#!/usr/bin/env bash
# Configures and builds everything into build/ (Release). BRIMO_WERROR=ON in
# the environment turns compiler warnings into errors (CI does).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIMO_WERROR="${BRIMO_WERROR:-OFF}" >/dev/null
cmake --build build -j "$(nproc)"
