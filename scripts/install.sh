#!/usr/bin/env bash
# Builds and installs the program system-wide (default prefix /usr/local; give another as the
# first argument), with its desktop entry, icon and the udev rule that lets the logged-in user
# open the instrument's serial port. Run as root (or with sudo).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
prefix="${1:-/usr/local}"
bash "$here/scripts/build.sh"
build="${VELORA_BUILD_DIR:-$here/build}"
# udev reads rules only from /etc and /usr/lib, so a /usr/local install puts its rule in /etc.
udev_dir=/etc/udev/rules.d
[ "$prefix" = /usr ] && udev_dir=/usr/lib/udev/rules.d
cmake -S "$here" -B "$build" -DVELORA_UDEV_DIR="$udev_dir" >/dev/null
cmake --install "$build" --prefix "$prefix"
if command -v udevadm >/dev/null 2>&1; then
  udevadm control --reload-rules 2>/dev/null || true
  udevadm trigger --subsystem-match=tty --subsystem-match=usb 2>/dev/null || true
fi
command -v update-desktop-database >/dev/null 2>&1 && update-desktop-database -q "$prefix/share/applications" || true
command -v gtk-update-icon-cache >/dev/null 2>&1 && gtk-update-icon-cache -q -t "$prefix/share/icons/hicolor" || true
echo "Installed Velora II under $prefix; start it from the desktop menu or with: velora-ii"
