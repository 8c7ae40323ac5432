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
#
# Every stage runs even when an earlier one fails (a stage that needs a
# build that failed is reported as not run); the failed stages are listed at
# the end and the exit status is non-zero when any failed.
#
# Builds use CMAKE_BUILD_PARALLEL_LEVEL jobs and the tests
# CTEST_PARALLEL_LEVEL, each the number of processors when unset.
set -uo pipefail
cd "$(dirname "$0")/.."
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
test_jobs="${CTEST_PARALLEL_LEVEL:-$(nproc)}"

failed=()
# stage NAME COMMAND...: runs the command, notes a failure under NAME.
stage() {
  local name="$1"
  shift
  echo "== $name"
  if "$@"; then
    return 0
  fi
  echo "== $name: FAILED" >&2
  failed+=("$name")
  return 1
}
not_run() {
  echo "== $1: not run ($2)" >&2
  failed+=("$1 (not run: $2)")
}

set -e
bash scripts/deps.sh
set +e

main_built=true
stage "build" bash scripts/build.sh || main_built=false
stage "format" bash scripts/check-format.sh

# -O1 builds in about half the time of -O3 and runs the suites fast enough;
# line tables are enough for the sanitizers' reports.
san_build() {
  CC=clang CXX=clang++ cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=Release \
    "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -gline-tables-only -DNDEBUG" \
    "-DCMAKE_C_FLAGS_RELEASE=-O1 -gline-tables-only -DNDEBUG" \
    -DBRIMO_FUZZ=ON -DBRIMO_BUILD_BENCH=OFF -DBRIMO_WERROR="${BRIMO_WERROR:-OFF}" >/dev/null &&
    cmake --build build-san --target grid_tests platform_tests app_tests brimo_fuzzers \
      Brimo grid_demo edit_grid_demo editor_demo button_demo -j "$jobs"
}
san_built=true
stage "sanitizer build" san_build || san_built=false
if $san_built; then
  stage "sanitizer and fuzz tests" \
    ctest --test-dir build-san -L 'asan|ubsan|fuzz' --output-on-failure -j "$test_jobs"
  # Its log and findings go to build-san/monkey (kept until the next run),
  # not to a folder of the system's temporary one.
  rm -rf build-san/monkey
  stage "monkey" python3 scripts/monkey.py --xvfb --build build-san --seconds 150 \
    --directed-share 0.4 --out build-san/monkey
else
  not_run "sanitizer and fuzz tests" "the sanitizer build failed"
  not_run "monkey" "the sanitizer build failed"
fi

if $main_built; then
  stage "tests" ctest --test-dir build --output-on-failure -j "$test_jobs" -E '_MiddleButton'
  stage "X11 tests" python3 scripts/x11_tests.py --build build
else
  not_run "tests" "the build failed"
  not_run "X11 tests" "the build failed"
fi

if [ ${#failed[@]} -gt 0 ]; then
  echo "Failed stages:" >&2
  printf '  %s\n' "${failed[@]}" >&2
  exit 1
fi
echo "Every stage passed."
