#!/usr/bin/env bash
# Builds and runs the whole test suite under AddressSanitizer + UndefinedBehaviorSanitizer, then
# the threaded parts (the link, the simulator, the update threads) under ThreadSanitizer. Any
# sanitizer report fails the run.
# Usage: scripts/sanitize.sh [asan|tsan|all]   (default all)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
which="${1:-all}"
bash "$here/scripts/deps.sh"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$here}"
# These builds carry line tables, and ccache then keys each object on the folder it was built in,
# so a fresh clone would rebuild all of it. Reports only print the recorded file names.
export CCACHE_NOHASHDIR=1
export QT_QPA_PLATFORM=offscreen
# The minute-long flood runs in the ordinary build; a third of it is enough to find races and
# memory errors on the same paths.
export VELORA_FLOOD_SECONDS="${VELORA_FLOOD_SECONDS:-20}"

# Light optimisation and line tables only: the build stays quick and reports still name lines.
common=(-G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" -DVELORA_BUILD_BENCH=OFF)

# Threads of their own live in the link, the update threads and the firmware procedure; the
# simulator's test stays as the check that it starts none. The pulse library window over the
# simulator has no thread of ours: under the checker it showed only Qt's own image-conversion
# thread pool, which Qt's uninstrumented build makes look racy.
threaded='^(test_usb_worker|test_link_faults|test_shim_worker|test_firmware_update|test_software_update|test_runtime_settings|test_tool_windows)$'

if [ "$which" = all ] || [ "$which" = asan ]; then
  build="${VELORA_ASAN_BUILD_DIR:-$here/build-asan}"
  cmake -S "$here" -B "$build" "${common[@]}" -DVELORA_SANITIZE=ON >/dev/null
  cmake --build "$build" -j "$(nproc)"
  # Leaks are checked too; Qt's and fontconfig's one-time allocations are listed in the file.
  export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
  export LSAN_OPTIONS="suppressions=$here/scripts/sanitizers/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  (cd "$build" && ctest --output-on-failure -j "$(nproc)")
fi

if [ "$which" = all ] || [ "$which" = tsan ]; then
  build="${VELORA_TSAN_BUILD_DIR:-$here/build-tsan}"
  cmake -S "$here" -B "$build" "${common[@]}" -DVELORA_TSAN=ON >/dev/null
  targets=$(cd "$here/tests" && ls test_*.cpp | sed 's/\.cpp$//' | grep -E "$threaded")
  cmake --build "$build" -j "$(nproc)" --target $targets
  export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:die_after_fork=0:suppressions=$here/scripts/sanitizers/tsan.supp"
  (cd "$build" && ctest --output-on-failure -j "$(nproc)" -R "$threaded")
fi
