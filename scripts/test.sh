#!/usr/bin/env bash
# Builds everything and runs every test (offscreen), then the whole suite again under
# AddressSanitizer + UndefinedBehaviorSanitizer and the threaded parts under ThreadSanitizer
# (scripts/sanitize.sh). VELORA_SANITIZERS=0 skips the sanitizer builds for a quick local run.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/scripts/build.sh"
(cd "${VELORA_BUILD_DIR:-$here/build}" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)")
if [ "${VELORA_SANITIZERS:-1}" != 0 ]; then
  bash "$here/scripts/sanitize.sh" all
fi
