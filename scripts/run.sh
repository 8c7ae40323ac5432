#!/usr/bin/env bash
# Installs what is missing, builds everything and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
# Console check: one state of every property model through the library's
# exports; a failing model stops here instead of starting the program.
if ! build/property-library/brimo_check; then
  echo "The property library failed its console check." >&2
  exit 1
fi
# The desktop program (needs a display; settings in BRIMO.INI beside it, or
# in ~/.config/Brimo when its folder is not writable).
exec build/app/Brimo "$@"
