#!/usr/bin/env bash
# Installs what is missing, builds everything, checks the grid's and the
# platform layer's layout against .clang-format, builds the grid's tests once
# more with AddressSanitizer (build-asan/) and runs the whole grid suite there
# (with the grid model's consistency check after every model change), builds
# the fuzz harnesses with clang (build-fuzz/) and runs each for a few seconds
# on its corpus, builds Brimo and the grid demos with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-monkey/) and lets the monkey
# (scripts/monkey.py) play with them under Xvfb and openbox for two minutes
# and a half (a minute of it in Brimo's dialogs and wizards, the directed
# mode; it runs the program's tests labelled ubsan there first), then runs
# every test of the main build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
bash scripts/check-format.sh
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIMO_ASAN=ON -DBRIMO_BUILD_BENCH=OFF \
  -DBRIMO_WERROR="${BRIMO_WERROR:-OFF}" >/dev/null
cmake --build build-asan --target grid_tests platform_tests -j "$(nproc)"
ctest --test-dir build-asan -L asan --output-on-failure

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIMO_FUZZ=ON \
  -DBRIMO_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz --target brimo_fuzzers -j "$(nproc)"
ctest --test-dir build-fuzz -L fuzz --output-on-failure -j "$(nproc)"

# unoptimised (with line tables for the reports): it builds in a fraction of
# the time, and the monkey needs no speed
cmake -S . -B build-monkey -G Ninja -DCMAKE_BUILD_TYPE=Release \
  "-DCMAKE_CXX_FLAGS_RELEASE=-O0 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELEASE=-O0 -g1 -DNDEBUG" \
  -DBRIMO_ASAN=ON -DBRIMO_UBSAN=ON -DBRIMO_BUILD_BENCH=OFF -DBRIMO_WERROR="${BRIMO_WERROR:-OFF}" \
  >/dev/null
cmake --build build-monkey --target Brimo grid_demo edit_grid_demo editor_demo button_demo \
  app_tests -j "$(nproc)"
# the program's tests that need UndefinedBehaviorSanitizer as well (label ubsan)
ctest --test-dir build-monkey -L ubsan --output-on-failure
python3 scripts/monkey.py --xvfb --build build-monkey --seconds 150 --directed-share 0.4

ctest --test-dir build --output-on-failure -j "$(nproc)"
