#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer, runs
# each for the given number of seconds (default 60) and merges what it found into a small corpus
# under fuzz/corpus/<target>/, which the ordinary test command replays.
# With 0 seconds it only merges the committed corpora down to the inputs that add coverage.
# Reproducers kept on purpose (crash-*, timeout-*, oom-*, leak-* files) always stay.
# Usage: scripts/fuzz.sh [seconds] [target-name-pattern]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
pattern="${2:-}"
bash "$here/scripts/deps.sh"
build="$here/build-fuzz"
CC=clang-14 CXX=clang++-14 cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELORA_FUZZ=ON -DVELORA_BUILD_TESTS=OFF -DVELORA_BUILD_BENCH=OFF >/dev/null
targets=$(cd "$here/fuzz" && ls fuzz_*.cpp | sed 's/\.cpp$//' | grep -- "$pattern" || true)
cmake --build "$build" -j "$(nproc)" --target $targets
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
# Deep and long inputs to start from, made here rather than kept in the corpus (merging would drop
# them for shorter inputs with the same coverage): nesting far past any limit, as a message, a
# pulse file and a bare value, and a line longer than the link keeps while waiting for its end.
seeds="$build/seeds"
mkdir -p "$seeds"
python3 - "$seeds" <<'PY'
import sys, pathlib
d = pathlib.Path(sys.argv[1])
n = 100000
arrays = "[" * n + "1" + "]" * n
objects = '{"a":' * n + "1" + "}" * n
(d / "deep_arrays_message").write_text('{"log":{"level":"info","message":' + arrays + "}}\n")
(d / "deep_objects_message").write_text('{"a":' + objects + "}\n")
(d / "deep_pulse_file").write_text('{"pulses":[{"name":"deep","steps":' + arrays + "}]}")
(d / "deep_config").write_text('{"language":"et","x":' + objects + "}")
(d / "long_line").write_text("x" * (1100 * 1024) + '\n{"seq":1}\n')
PY
for t in $targets; do
  corpus="$here/fuzz/corpus/$t"
  work="$build/work/$t"
  mkdir -p "$corpus" "$work" "$build/artifacts/$t"
  echo "== $t: ${seconds}s"
  bin="$build/fuzz/$t"
  [ -x "$bin" ] || { echo "missing $bin" >&2; exit 1; }
  if [ "$seconds" != 0 ]; then
    # Inputs up to 2 MiB: enough for nesting deep enough to exhaust a stack, and for a line past
    # the link's 1 MiB limit.
    "$bin" "$work" "$corpus" "$seeds" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 \
      -max_len=2097152 -artifact_prefix="$build/artifacts/$t/" -print_final_stats=1 2>&1 \
      | grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units|stat::peak_rss_mb|==[0-9]+==ERROR|SUMMARY)' || true
  fi
  # Keep only the inputs that add coverage, so the committed corpus stays small. Edges only
  # (-use_counters=0): with hit counts nearly every input counts as new, and the corpus grows to
  # thousands of files that reach no code the others do not.
  fresh="$build/merged/$t"
  rm -rf "$fresh" && mkdir -p "$fresh"
  "$bin" -merge=1 -use_counters=0 -max_len=2097152 -timeout=25 -rss_limit_mb=2048 "$fresh" "$corpus" "$work" >/dev/null 2>&1 || true
  # Large inputs stay out of the repository; the seeds above are made again for every run.
  find "$fresh" -type f -size +64k -delete
  find "$corpus" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'timeout-*' -o -name 'oom-*' -o -name 'leak-*' \) \
    -exec cp {} "$fresh"/ \;
  if [ -n "$(ls -A "$fresh")" ]; then
    rm -rf "$corpus" && mkdir -p "$corpus" && cp "$fresh"/* "$corpus"/
  fi
  echo "   corpus: $(ls "$corpus" | wc -l) files, crashes: $(ls "$build/artifacts/$t" | wc -l)"
done
