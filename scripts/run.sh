#!/usr/bin/env bash
# Installs what is missing, builds everything and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
if [ -x build/app/Brimo ]; then
  exec build/app/Brimo "$@"
fi
echo "The library is built (build/property-library/libBrimoTables.so);"
echo "the program Brimo is not built yet."
