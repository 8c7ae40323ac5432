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
if [ -x build/app/Brimo ]; then
  exec build/app/Brimo "$@"
fi
echo "The library is built (build/property-library/libBrimoTables.so);"
echo "the program Brimo is not built yet."
