#!/usr/bin/env bash
# Installs what is missing, builds everything (build/, Release), checks the
# grid's and the platform layer's layout against .clang-format, then builds
# the sanitizer folder build-san/ once, with clang: AddressSanitizer,
# UndefinedBehaviorSanitizer and libFuzzer's instrumentation, lightly
# optimised. There it runs the whole grid suite (with the grid model's
# consistency check after every model change), the platform's stream readers,
# the program's tests labelled ubsan and each fuzz harness for a few seconds
# on its corpus, and lets the monkey (scripts/monkey.py) play with Brimo and
# the grid demos under Xvfb and openbox for two minutes and a half (a minute
# of it in Brimo's dialogs and wizards, the directed mode). Last, every test
# of the main build, and under Xvfb and openbox the tests that paste by the
# middle button (scripts/x11_tests.py: the headless platform has no X
# selection, so the main run leaves those cases out; there none may skip).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
bash scripts/check-format.sh

# -O1 builds in about half the time of -O3 and runs the suites fast enough;
# line tables are enough for the sanitizers' reports.
CC=clang CXX=clang++ cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=Release \
  "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -gline-tables-only -DNDEBUG" \
  "-DCMAKE_C_FLAGS_RELEASE=-O1 -gline-tables-only -DNDEBUG" \
  -DBRIMO_FUZZ=ON -DBRIMO_BUILD_BENCH=OFF -DBRIMO_WERROR="${BRIMO_WERROR:-OFF}" >/dev/null
cmake --build build-san --target grid_tests platform_tests app_tests brimo_fuzzers \
  Brimo grid_demo edit_grid_demo editor_demo button_demo -j "$(nproc)"
ctest --test-dir build-san -L 'asan|ubsan|fuzz' --output-on-failure -j "$(nproc)"
python3 scripts/monkey.py --xvfb --build build-san --seconds 150 --directed-share 0.4

ctest --test-dir build --output-on-failure -j "$(nproc)" -E '_MiddleButton'
python3 scripts/x11_tests.py --build build
