#!/usr/bin/env bash
# Installs the Debian package into a throw-away Debian 12 root, runs it there and removes it:
#   1. a minimal Debian 12 root made by debootstrap; the first run keeps it as a tarball, and
#      apt's downloads, in build-deb/package-check/, so later runs start in seconds;
#   2. `apt-get install ./velora-ii_*.deb` with only the package's hard dependencies, where no
#      udev daemon runs: the maintainer scripts must not call udevadm there;
#   3. the installed programs as an ordinary user: velora-tooltip-preview writes its pages with
#      the installed translations, velora-ii runs offscreen with the simulator for a few seconds
#      and ends with status 0 on an interrupt;
#   4. `apt-get purge`: no file or folder of the package may be left;
#   5. install and purge again where a udev daemon listens (a stand-in socket and udevadm): the
#      maintainer scripts must reload the rules and re-trigger devices both times.
# Usage: bash scripts/package_check.sh [velora-ii_<version>_<arch>.deb]
# Without an argument it builds the package with scripts/package.sh. Needs root (debootstrap,
# chroot); everything happens in a private mount namespace, so no mount outlives the script.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/scripts/deps.sh" package package-check
build="${VELORA_PACKAGE_BUILD_DIR:-$here/build-deb}"
if [ $# -ge 1 ]; then
  deb="$(realpath "$1")"
else
  deb="$(bash "$here/scripts/package.sh" | tee /dev/stderr | tail -n 1)"
fi
[ -f "$deb" ] || { echo "no package at $deb" >&2; exit 1; }

cache="$build/package-check"
started=$SECONDS
. "$here/scripts/lib/debian_root.sh"
base="$(debian_base_tarball "$cache")"

root="$(mktemp -d "$cache/root.XXXXXX")"
trap 'safe_remove "$root"' EXIT
tar -C "$root" -xf "$base"
chmod 0755 "$root"   # it becomes /, which the ordinary user must be able to enter
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/"
# An Estonian text from the translations, which the installed preview must show.
estonian="$(python3 - "$here" <<'EOF'
import re, sys
ts = open(sys.argv[1] + "/translations/pstatus_et.ts", encoding="utf-8").read()
print(re.search(r"<source>60 V Power Fault</source>\s*<translation>([^<]+)</translation>", ts).group(1))
EOF
)"

cat >"$root/tmp/check.sh" <<'EOF'
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8
export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
deb="/tmp/$1"
estonian="$2"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A udevadm that records its calls, where udev's own would be (maintainer scripts run with
# PATH=/usr/sbin:/usr/bin:/sbin:/bin); whether the scripts call it depends on the daemon's socket.
cat >/usr/bin/udevadm <<'UDEVADM'
#!/bin/sh
echo "$*" >>/tmp/udevadm-calls
UDEVADM
chmod 0755 /usr/bin/udevadm
calls() { cat /tmp/udevadm-calls 2>/dev/null | paste -sd ';' || true; }

install_package() {
  rm -f /tmp/udevadm-calls
  apt-get install -y -q --no-install-recommends "$deb" >/tmp/apt-install.log 2>&1 \
    || { tail -n 20 /tmp/apt-install.log; fail "apt-get install failed"; exit 1; }
}
purge_package() {
  rm -f /tmp/udevadm-calls
  dpkg -L velora-ii >/tmp/package-files
  apt-get purge -y -q velora-ii >/tmp/apt-purge.log 2>&1 || { cat /tmp/apt-purge.log; fail "apt-get purge failed"; }
  dpkg -s velora-ii >/dev/null 2>&1 && fail "velora-ii still known to dpkg after purge"
  left=0
  while IFS= read -r path; do
    [ "$path" != /. ] || continue
    [ -e "$path" ] || [ -L "$path" ] || continue
    # A folder may stay only where another package owns it too (/usr/bin, /usr/share, ...).
    if [ -d "$path" ] && [ ! -L "$path" ] && dpkg -S "$path" >/dev/null 2>&1; then continue; fi
    echo "left behind: $path"
    left=$((left + 1))
  done </tmp/package-files
  [ "$left" = 0 ] || fail "$left paths of the package left after purge"
  echo "purged; $(wc -l </tmp/package-files) paths of the package checked, $left left"
}

echo "== apt-get update"
apt-get update -q >/tmp/apt-update.log 2>&1 || { cat /tmp/apt-update.log; exit 1; }

echo "== apt-get install $deb (no udev daemon)"
install_package
grep -E '^Setting up velora' /tmp/apt-install.log || true
echo "installed: $(dpkg-query -W -f='${Package} ${Version} ${Status}' velora-ii)"
echo "packages set up (velora-ii and its dependencies): $(grep -c "^Setting up" /tmp/apt-install.log)"
[ -z "$(calls)" ] || fail "postinst called udevadm without a udev daemon: $(calls)"

echo "== the installed programs, as an ordinary user"
useradd --create-home technician
home=/home/technician
as_user() { setpriv --reuid=technician --regid=technician --init-groups \
  env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen "$@"; }
cd "$home"
as_user velora-tooltip-preview "$home/pages" | tee /tmp/preview.out
[ "$(grep -c '^Wrote tooltip preview to ' /tmp/preview.out)" = 3 ] || fail "tooltip preview did not write three pages"
grep -qF "$estonian" "$home"/pages/*.html || fail "tooltip preview lacks the installed Estonian translation"

# A configuration with a chosen language (no language dialog) and today's update check done.
config="$home/.config/Marrowfell/Velora II"
mkdir -p "$config"
printf '{"language": "et", "software_check_date": "%s"}\n' "$(date +%F)" >"$config/config.json"
chown -R technician:technician "$home"
# Started directly (setpriv and env exec), so $! is the program itself.
setpriv --reuid=technician --regid=technician --init-groups env -i HOME="$home" PATH=/usr/bin:/bin \
  LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen VELORA_PULSE_SHIM=1 velora-ii >/tmp/velora.out 2>&1 &
app=$!
sleep 5
if kill -0 "$app" 2>/dev/null; then
  echo "velora-ii (pid $app) running after 5 s; sending SIGINT"
  kill -INT "$app"
  status=0
  wait "$app" || status=$?
  echo "velora-ii exit status $status"
  [ "$status" = 0 ] || fail "velora-ii ended with status $status"
else
  status=0
  wait "$app" || status=$?
  fail "velora-ii ended by itself (status $status)"
fi
if [ -s /tmp/velora.out ]; then echo "velora-ii said:"; sed 's/^/  /' /tmp/velora.out; fi

echo "== apt-get purge velora-ii"
purge_package
[ -z "$(calls)" ] || fail "postrm called udevadm without a udev daemon: $(calls)"

echo "== install and purge again with a udev daemon listening"
mkdir -p /run/udev
perl -MIO::Socket::UNIX -e 'IO::Socket::UNIX->new(Local => "/run/udev/control", Listen => 1) or die $!'
want="control --reload-rules;trigger --action=change --subsystem-match=usb --subsystem-match=tty"
install_package
echo "postinst: udevadm $(calls)"
[ "$(calls)" = "$want" ] || fail "postinst udevadm calls: $(calls)"
purge_package
echo "postrm: udevadm $(calls)"
[ "$(calls)" = "$want" ] || fail "postrm udevadm calls: $(calls)"

echo "$((failures == 0 ? 1 : 0)) passed, $((failures == 0 ? 0 : 1)) failed"
[ "$failures" = 0 ]
EOF

echo "== throw-away root ready after $((SECONDS - started)) s: $root"
status=0
unshare --mount --pid --fork --kill-child bash -c '
  set -e
  root=$1; cache=$2
  mount --rbind /dev "$root/dev"
  mount -t proc proc "$root/proc"
  mount --bind "$cache/apt-archives" "$root/var/cache/apt/archives"
  mount --bind "$cache/apt-lists" "$root/var/lib/apt/lists"
  shift 2
  exec chroot "$root" bash /tmp/check.sh "$@"
' check "$root" "$cache" "$(basename "$deb")" "$estonian" || status=$?
echo "== package check took $((SECONDS - started)) s"
exit "$status"
