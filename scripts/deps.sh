#!/usr/bin/env bash
# Installs every Debian package that building, testing and benchmarking need; the arguments
# add the tools of other jobs: "package" (scripts/package.sh: building and checking the Debian
# package) and "package-check" (scripts/package_check.sh: a throw-away Debian root).
# Idempotent and non-interactive: packages already present are left alone.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-tools-dev qt6-tools-dev-tools
  qt6-l10n-tools qt6-qpa-plugins qt6-serialport-dev qt6-translations-l10n libqt6sql6-sqlite libgl-dev
  libqt6sql6-psql qtkeychain-qt6-dev postgresql
  libqcustomplot-dev nlohmann-json3-dev libsodium-dev libbenchmark-dev
  minisign python3 xvfb xauth xdotool imagemagick fonts-dejavu-core file poppler-utils
  clang-14 libclang-rt-14-dev llvm-14 clang-format ccache
)
for group in "$@"; do
  case "$group" in
    package) PACKAGES+=(dpkg-dev lintian desktop-file-utils appstream) ;;
    package-check) PACKAGES+=(debootstrap) ;;
    *) echo "deps.sh: unknown group $group" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
