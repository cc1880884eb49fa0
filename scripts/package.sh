#!/usr/bin/env bash
# Builds the Debian package velora-ii_<version>_<arch>.deb in build-deb/ (or
# $VELORA_PACKAGE_BUILD_DIR): a release build with Debian's hardening flags, installed under /usr
# by the project's install rules and packed by CPack, with its dependencies computed by
# dpkg-shlibdeps. Then checks it: its files and control fields (the debian_package test's
# checks), lintian, desktop-file-validate and appstreamcli; any error (or lintian warning) fails
# the script. Prints the package's path as its last line.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/scripts/deps.sh" package
build="${VELORA_PACKAGE_BUILD_DIR:-$here/build-deb}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$here}"

# Debian's compiler and linker flags (fortified functions, stack protector, read-only relocations,
# immediate binding), without -g: the packaged programs are stripped anyway.
flags="$(DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CXXFLAGS_MAINT_STRIP=-g dpkg-buildflags --export=sh)"
cppflags="$(eval "$flags"; echo "$CPPFLAGS")"
cxxflags="$(eval "$flags"; echo "$CXXFLAGS")"
ldflags="$(eval "$flags"; echo "$LDFLAGS")"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DVELORA_BUILD_TESTS=OFF -DVELORA_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$cppflags $cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build "$build" --target velora_installable -j "$(nproc)"

rm -f "$build"/velora-ii_*.deb
(cd "$build" && cpack --config CPackConfig.cmake -B "$build" >/dev/null)
deb="$(ls "$build"/velora-ii_*.deb)"

echo "== contents and control fields"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
python3 "$here/tests/package_contents.py" "$build" "$here" "$version"

echo "== lintian"
lintian --fail-on error,warning --display-info --pedantic "$deb"

echo "== desktop-file-validate, appstreamcli validate"
contents="$(mktemp -d)"
trap 'rm -rf "$contents"' EXIT
dpkg-deb -x "$deb" "$contents"
desktop-file-validate "$contents"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$contents"/usr/share/metainfo/*.metainfo.xml

echo "$deb"
