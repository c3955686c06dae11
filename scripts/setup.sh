#!/usr/bin/env bash
# Installs the Debian packages the build needs when any is missing, then configures the build.
# Sourced by play.sh and test.sh; safe to run again (both steps are incremental).
set -euo pipefail

BW_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BW_BUILD=${BW_BUILD:-$BW_ROOT/build}

BW_PACKAGES=(cmake ninja-build pkg-config g++ libsdl2-dev libepoxy-dev libglm-dev libstb-dev
  fonts-dejavu-core libbullet-dev librecast-dev nlohmann-json3-dev libsqlite3-dev libfmt-dev
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth libgl1-mesa-dri libegl-mesa0 libegl-dev
  libgl-dev locales)

bw_install_packages() {
  local missing=()
  for p in "${BW_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

# The number tests prove that text ignores the process locale; they need one whose decimal point
# is a comma, built once from the locales package's sources.
bw_comma_locale() {
  locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8' && return 0
  echo "Generating the de_DE.UTF-8 locale for the number tests"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  grep -qx 'de_DE.UTF-8 UTF-8' /etc/locale.gen ||
    echo 'de_DE.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
  $sudo locale-gen >/dev/null
}

bw_configure() {
  # Warnings fail every build, not only CI's, so a warning never first shows up there.
  local werror=${BRINDLEWICK_WERROR:-ON}
  cmake -S "$BW_ROOT" -B "$BW_BUILD" -G Ninja -DBRINDLEWICK_WERROR=$werror "$@" >/dev/null
}

bw_install_packages
bw_comma_locale
# BW_CONFIGURE_OPTIONS: extra cache settings of the caller's build (play.sh's player build).
# shellcheck disable=SC2086
bw_configure ${BW_CONFIGURE_OPTIONS:-}
