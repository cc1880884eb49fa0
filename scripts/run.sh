#!/usr/bin/env bash
# Builds the program and starts it; arguments go to the program (--demo runs it against the demo
# instrument). VELORA_PULSE_SHIM=1 runs it against the pulse-library simulator.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/scripts/build.sh"
exec "${VELORA_BUILD_DIR:-$here/build}/velora-ii" "$@"
