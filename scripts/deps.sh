#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need, when missing.
set -euo pipefail
PACKAGES=(build-essential cmake ninja-build pkg-config
          qt6-base-dev libgl-dev libgtest-dev libgmock-dev libbenchmark-dev
          nlohmann-json3-dev python3 xvfb xauth clang-format
          clang libclang-rt-dev poppler-utils
          openbox xdotool xclip libx11-6 locales)
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  # apt and dpkg print a line per package even with -qq: their output goes to
  # a log that is shown only when the installation fails.
  log="$(mktemp)"
  trap 'rm -f "$log"' EXIT
  if ! { $SUDO apt-get update -qq &&
         DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends \
           "${missing[@]}"; } >"$log" 2>&1; then
    cat "$log" >&2
    echo "Installing ${missing[*]} failed (apt's output above)." >&2
    exit 1
  fi
fi

# The program's tests run some cases under other locales: comma-decimal ones
# (German, French with its narrow no-break space groups, Turkish with its
# dotless i) and point-decimal ones that group otherwise (Swiss German with
# apostrophes, Arabic and Persian with their own separators): generate them
# when the system lacks them.
missing_locales=()
for LOCALE in de_DE.UTF-8 tr_TR.UTF-8 de_CH.UTF-8 fr_FR.UTF-8 ar_EG.UTF-8 fa_IR.UTF-8; do
  name="${LOCALE%%.*}"
  locale -a 2>/dev/null | grep -qix "$name\.utf-\?8" && continue
  missing_locales+=("$LOCALE")
  $SUDO sed -i "s/^# *\($LOCALE UTF-8\)/\1/" /etc/locale.gen
  grep -q "^$LOCALE UTF-8" /etc/locale.gen || echo "$LOCALE UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
done
if [ ${#missing_locales[@]} -gt 0 ]; then
  echo "Generating the locales ${missing_locales[*]}"
  $SUDO locale-gen >/dev/null
fi
