#!/usr/bin/env bash
# Fails when a C++ file of the grid or the platform layer departs from
# .clang-format; prints the files to reformat with `clang-format -i`.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files 'grid/*.cpp' 'grid/*.h' 'grid/*.inc' 'platform/*.cpp' 'platform/*.h' 'platform/*.inc')
bad=()
for f in "${files[@]}"; do
  clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done
if [ ${#bad[@]} -gt 0 ]; then
  echo "Not formatted (run clang-format -i on them):"
  printf '  %s\n' "${bad[@]}"
  exit 1
fi
