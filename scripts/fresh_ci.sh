#!/usr/bin/env bash
# Runs `bash .ci/run` as CI does on a new machine: in a clean clone of a branch (default main),
# inside a throw-away Debian 12 root that holds only the base system, git and certificates, with
# an empty compiler cache. What scripts/deps.sh forgets to install fails here, not in CI.
# Prints the run's time. Not part of .ci/run: it takes as long as a cold CI run.
# Usage: bash scripts/fresh_ci.sh [branch]    (needs root: debootstrap, chroot, mounts)
# VELORA_FRESH_CI_CACHE holds the base root and apt's downloads between runs
# (default ~/.cache/velora-fresh-ci); VELORA_FRESH_CI_KEEP=1 keeps the root afterwards.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
branch="${1:-main}"
bash "$here/scripts/deps.sh" package-check
. "$here/scripts/lib/debian_root.sh"
cache="${VELORA_FRESH_CI_CACHE:-$HOME/.cache/velora-fresh-ci}"
base="$(debian_base_tarball "$cache")"

root="$(mktemp -d "$cache/root.XXXXXX")"
[ "${VELORA_FRESH_CI_KEEP:-0}" = 1 ] || trap 'safe_remove "$root"' EXIT
tar -C "$root" -xf "$base"
chmod 0755 "$root"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# debootstrap writes no /etc/hosts; every installed machine has one, and tests reach "localhost".
[ -f "$root/etc/hosts" ] || cp /etc/hosts "$root/etc/hosts"
cp -a /etc/apt/sources.list* "$root/etc/apt/" 2>/dev/null || true
git clone -q --branch "$branch" "file://$(git -C "$here" rev-parse --show-toplevel)" "$root/root/ci"
echo "== testing $(git -C "$root/root/ci" log -1 --format='%h %s')"

cat >"$root/root/fresh_ci_inner.sh" <<'INNER'
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8 HOME=/root
export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
# What a new CI machine starts with: the base system, git and certificates.
apt-get update -qq
apt-get install -y -qq --no-install-recommends git ca-certificates >/dev/null
cd /root/ci
start=$(date +%s)
status=0
bash .ci/run || status=$?
echo "== .ci/run ended with status $status after $(( $(date +%s) - start )) s"
exit "$status"
INNER

status=0
started=$SECONDS
unshare --mount --pid --fork --kill-child bash -c '
  set -e
  root=$1
  mount --rbind /dev "$root/dev"
  mount -t proc proc "$root/proc"
  mount --rbind /sys "$root/sys"
  exec chroot "$root" bash /root/fresh_ci_inner.sh
' fresh "$root" || status=$?
echo "== fresh-root CI of $branch: status $status, $((SECONDS - started)) s in all"
exit "$status"
