#!/usr/bin/env bash
# Installs what is missing, builds the program and its console check (not
# the tests and benchmarks: scripts/test.sh builds those) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
# The program opens a window: without a display (and no platform chosen in
# QT_QPA_PLATFORM) Qt would abort, so say so before building.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display: set DISPLAY or WAYLAND_DISPLAY (for example run under Xvfb) to start Brimo." >&2
  exit 1
fi
bash scripts/build.sh Brimo brimo_check
# Console check: one state of every property model through the library's
# exports; a failing model stops here instead of starting the program.
if ! build/property-library/brimo_check; then
  echo "The property library failed its console check." >&2
  exit 1
fi
# The desktop program (needs a display; settings in BRIMO.INI beside it, or
# in ~/.config/Brimo when they cannot be written there).
exec build/app/Brimo "$@"
