#!/usr/bin/env bash
# Runs a Windows program of the build under wine64 with the cross-built Qt, QCustomPlot,
# libsodium and the MinGW runtime on its DLL path. ctest uses it for the Windows build's tests
# (CMAKE_CROSSCOMPILING_EMULATOR). The Wine prefix is $WINEPREFIX, by default one kept for the
# tests in the toolchain cache, made on first use.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
prefix="$(bash "$here/toolchain.sh" --prefix)"
export WINEPREFIX="${WINEPREFIX:-$(dirname "$prefix")/wine-tests}"
export WINEDEBUG="${WINEDEBUG:--all}"
# Debian's wine64 loader itself: the `wine` wrapper would only add a warning about 32-bit Wine.
WINE="${WINE:-$(command -v wine64 || echo /usr/lib/wine/wine64)}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
gcc_dir="$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")"
pthread_dir=/usr/x86_64-w64-mingw32/lib
to_windows() { echo "Z:${1//\//\\}"; }
export WINEPATH="$(to_windows "$prefix/bin");$(to_windows "$gcc_dir");$(to_windows "$pthread_dir")"
# Wine keeps the Unix variables that start with QT_ from Windows programs (they are meant for the
# build machine's Qt); the same names prefixed with WINE reach the program without the prefix.
for name in $(compgen -e); do
  if [[ $name == QT_* ]]; then export "WINE$name=${!name}"; fi
done
if [ ! -d "$WINEPREFIX" ]; then
  mkdir -p "$WINEPREFIX"
  "$WINE" wineboot --init >/dev/null 2>&1 || true
  wineserver -w || true
fi
exec "$WINE" "$@"
