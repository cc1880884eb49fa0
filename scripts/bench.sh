#!/usr/bin/env bash
# Runs every benchmark in one go and prints the figures (and writes them to build/bench-results.txt):
# the Google Benchmark programs (bench/bench_*), the program's cold start to a shown window, and
# its idle CPU use.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
VELORA_BUILD_TYPE=Release bash "$here/scripts/build.sh" >/dev/null
build="${VELORA_BUILD_DIR:-$here/build}"
out="$build/bench-results.txt"
: > "$out"
say() { echo "$*" | tee -a "$out"; }

say "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs), $(date -u +%F)"
export QT_QPA_PLATFORM=offscreen
for b in "$build"/bench/bench_*; do
  [ -f "$b" ] && [ -x "$b" ] || continue # skips the autogen folders
  say "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2 2>/dev/null | grep -vE '^(---|\*\*\*)' | tee -a "$out"
done

say "== cold start and idle CPU (simulator, offscreen)"
python3 "$here/scripts/measure_startup.py" "$build/velora-ii" | tee -a "$out"
echo "figures written to $out"
