#!/usr/bin/env bash
# Cross-compiles the program, the tooltip preview and the tests for Windows (x86_64) into
# build-windows/ (or $VELORA_WINDOWS_BUILD_DIR), from the same CMakeLists.txt as the Linux build,
# against the libraries of scripts/windows/toolchain.sh (run that first, once; it takes an hour).
# Extra arguments go to CMake. The tests are registered with ctest to run under Wine
# (scripts/windows/wine-run.sh); scripts/windows/test.sh runs them.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
prefix="$(bash "$here/scripts/windows/toolchain.sh" --prefix)"
if [ ! -f "$prefix/../stamps/complete" ]; then
  echo "The Windows libraries are not built yet: run bash scripts/windows/toolchain.sh first." >&2
  exit 1
fi
build="${VELORA_WINDOWS_BUILD_DIR:-$here/build-windows}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$here}"
# libsodium's pkg-config file comes from the Windows prefix only, never the build machine's.
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
unset PKG_CONFIG_PATH
cmake -S "$here" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$here/scripts/windows/mingw-w64.cmake" \
  -DVELORA_WINDOWS_PREFIX="$prefix" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_BUILD_TYPE="${VELORA_BUILD_TYPE:-Release}" \
  -DVELORA_BUILD_BENCH=OFF \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$here/scripts/windows/wine-run.sh" \
  "$@" >/dev/null
# VELORA_WINDOWS_TARGETS="velora-ii velora-tooltip-preview" builds only those (the installer's).
targets=()
for target in ${VELORA_WINDOWS_TARGETS:-}; do targets+=(--target "$target"); done
cmake --build "$build" -j "$(nproc)" "${targets[@]}"
echo "Windows build in $build"
