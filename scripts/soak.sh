#!/usr/bin/env bash
# The soak run: for the given minutes (default 30), side by side under their own X displays,
#  - velora_soak: the main window on the real serial worker and a scripted instrument (frames,
#    captures, status, measurements, log entries; the cable pulled every 5 minutes);
#  - the installed-style program velora-ii with the simulator, sampled from outside.
# Each prints resident memory, open files and threads every 30 s. Needs a built tree
# (scripts/build.sh). Usage: scripts/soak.sh [minutes] [output-folder]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
minutes="${1:-30}"
out="${2:-$here/build/soak}"
build="${VELORA_BUILD_DIR:-$here/build}"
mkdir -p "$out"
seconds=$((minutes * 60))

xvfb-run -a -s "-screen 0 1600x1000x24" "$build/bench/velora_soak" --seconds "$seconds" \
  >"$out/scripted.csv" 2>"$out/scripted.err" &
scripted=$!

home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/cfg/Marrowfell/Velora II"
printf '{"language": "en", "software_check_date": "%s", "firmware_check_date": "%s"}' \
  "$(date +%F)" "$(date +%F)" >"$home/cfg/Marrowfell/Velora II/config.json"
(cd "$home" && HOME="$home" XDG_CONFIG_HOME="$home/cfg" VELORA_PULSE_SHIM=1 \
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "$build/velora-ii") >"$out/simulator.err" 2>&1 &
wrapper=$!
sleep 5
pid=$(pgrep -n -f "^$build/velora-ii" || true)
[ -n "$pid" ] || { echo "velora-ii did not start" >&2; exit 1; }
echo "seconds,rss_kib,open_files,threads" >"$out/simulator.csv"
start=$(date +%s)
while [ $(($(date +%s) - start)) -lt "$seconds" ] && kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
  threads=$(awk '/^Threads:/ {print $2}' "/proc/$pid/status")
  files=$(ls "/proc/$pid/fd" | wc -l)
  echo "$(($(date +%s) - start)),$rss,$files,$threads" >>"$out/simulator.csv"
  sleep 30
done
kill -INT "$pid"
status=0
wait "$wrapper" || status=$?
echo "velora-ii with the simulator ended with status $status"
scripted_status=0
wait "$scripted" || scripted_status=$?
echo "== scripted instrument (velora_soak), status $scripted_status"
cat "$out/scripted.csv"
echo "== simulator (velora-ii)"
cat "$out/simulator.csv"
[ "$status" -eq 0 ] && [ "$scripted_status" -eq 0 ]
