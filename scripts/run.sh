#!/usr/bin/env bash
# Builds the program and starts it. VELORA_PULSE_SHIM=1 runs it against the built-in simulator.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/scripts/build.sh"
exec "${VELORA_BUILD_DIR:-$here/build}/velora-ii" "$@"
