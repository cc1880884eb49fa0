#!/usr/bin/env bash
# Builds, once, the Windows (x86_64-w64-mingw32) libraries the program needs, from Debian's
# packages and Debian's source packages only: Qt 6.4.2 base, Svg and SerialPort (cross-compiled
# with the build machine's Qt 6.4.2 tools), libsodium and QCustomPlot. The result lives in a
# cache folder outside the tree, keyed by the versions it holds:
#   ${VELORA_WINDOWS_CACHE:-~/.cache/velora-windows}/<key>/prefix
# Every step leaves a stamp file, so a run that failed resumes at the step that failed and a
# run that finds the cache complete takes seconds. Takes an hour or more on two cores; nothing
# of the Linux build or its tests runs this.
#
#   bash scripts/windows/toolchain.sh            # build what is missing, print the prefix
#   bash scripts/windows/toolchain.sh --prefix   # only print the prefix (for build.sh)
set -euo pipefail

START=$(date +%s)
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
TOOLCHAIN_FILE="$HERE/mingw-w64.cmake"
CACHE_ROOT="${VELORA_WINDOWS_CACHE:-$HOME/.cache/velora-windows}"
JOBS="${VELORA_WINDOWS_JOBS:-$(nproc)}"
TRIPLE=x86_64-w64-mingw32

PACKAGES=(
  g++-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64 nsis wine wine64
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev-tools qt6-l10n-tools qt6-translations-l10n
  nlohmann-json3-dev dpkg-dev cmake ninja-build pkg-config autoconf automake libtool make
  xvfb xauth imagemagick
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

install_packages() {
  local missing=() p
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "== installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# The cache key: the host Qt the cross Qt must match, and the cross compiler.
host_qt_version() { dpkg-query -W -f='${Version}' qt6-base-dev; }
cache_key() {
  local qt gcc
  qt="$(host_qt_version)"
  gcc="$($TRIPLE-g++-posix -dumpversion)"
  echo "qt-${qt%%+*}-mingw-gcc-${gcc}"
}

if [ "${1:-}" = "--prefix" ]; then
  echo "$CACHE_ROOT/$(cache_key)/prefix"
  exit 0
fi

install_packages

KEY="$(cache_key)"
BASE="$CACHE_ROOT/$KEY"
SRC="$BASE/src"
BLD="$BASE/build"
PREFIX="$BASE/prefix"
STAMPS="$BASE/stamps"
mkdir -p "$SRC" "$BLD" "$PREFIX" "$STAMPS"
echo "== cache $BASE"

# VELORA_WINDOWS_ONLY="libsodium nlohmann_json" runs only those steps (for example beside a
# running Qt build, which the others do not need).
ONLY="${VELORA_WINDOWS_ONLY:-}"
wanted() { [ -z "$ONLY" ] || [[ " $ONLY " == *" $1 "* ]]; }
done_step() { [ -f "$STAMPS/$1" ] || ! wanted "${1%%-*}"; }
mark() { touch "$STAMPS/$1"; echo "== step $1 done after $(($(date +%s) - START)) s"; }

# --- Debian source packages ---------------------------------------------------------------
# deb-src for this machine's Debian release, in its own sources file.
ensure_deb_src() {
  local list=/etc/apt/sources.list.d/velora-windows-src.sources codename
  codename="$(. /etc/os-release && echo "$VERSION_CODENAME")"
  if [ ! -f "$list" ]; then
    echo "== adding deb-src for $codename ($list)"
    $SUDO tee "$list" >/dev/null <<EOF
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $codename $codename-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: $codename-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    $SUDO apt-get update -qq
  fi
}

# Source folder of an unpacked source package (dpkg-source names it <name>-<upstream version>).
src_dir() { find "$SRC" -maxdepth 1 -mindepth 1 -type d -name "$1-*" | sort | tail -n 1; }

# Fetches and unpacks one source package (with Debian's patches) unless it is already there.
fetch_source() {
  if [ ! -f "$STAMPS/source-$1" ] || [ -z "$(src_dir "$1")" ]; then
    ensure_deb_src
    (cd "$SRC" && apt-get source -qq "$1")
    [ -n "$(src_dir "$1")" ] || { echo "apt-get source $1 left no source folder" >&2; exit 1; }
    mark "source-$1"
  fi
}

# --- Qt ------------------------------------------------------------------------------------
HOST_QT_CMAKE=/usr/lib/x86_64-linux-gnu/cmake
QT_COMMON=(
  -G Ninja
  -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN_FILE"
  -DVELORA_WINDOWS_PREFIX="$PREFIX"
  -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_INSTALL_PREFIX="$PREFIX"
  -DQT_HOST_PATH=/usr
  -DQT_HOST_PATH_CMAKE_DIR="$HOST_QT_CMAKE"
  -DQT_BUILD_EXAMPLES=OFF
  -DQT_BUILD_TESTS=OFF
  -DQT_BUILD_BENCHMARKS=OFF
  -DQT_BUILD_MANUAL_TESTS=OFF
)

# Everything the program does not use is left out so the build is as short as it can be.
QTBASE_FLAGS=(
  -DBUILD_SHARED_LIBS=ON
  -DFEATURE_sql=OFF
  -DFEATURE_dbus=OFF
  -DFEATURE_opengl=OFF
  -DINPUT_opengl=no
  -DFEATURE_vulkan=OFF
  -DFEATURE_concurrent=OFF
  -DFEATURE_xml=OFF
  -DFEATURE_openssl=OFF
  -DFEATURE_schannel=ON
  -DFEATURE_brotli=OFF
  -DFEATURE_zstd=OFF
  -DFEATURE_icu=OFF
  -DFEATURE_glib=OFF
  -DFEATURE_libproxy=OFF
  -DFEATURE_gif=OFF
  -DFEATURE_direct2d=OFF
  -DFEATURE_sctp=OFF
  -DFEATURE_dtls=OFF
  -DFEATURE_ocsp=OFF
  -DFEATURE_system_zlib=OFF
  -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_png=OFF
  -DFEATURE_system_jpeg=OFF
  -DFEATURE_system_freetype=OFF
  # FreeType (bundled) only because the offscreen platform plugin, which the tests use, needs it.
  -DFEATURE_freetype=ON
  -DFEATURE_system_doubleconversion=OFF
  -DFEATURE_system_libb2=OFF
  -DFEATURE_fontconfig=OFF
  # Latin and Cyrillic text needs no OpenType shaping, so HarfBuzz is left out too.
  -DFEATURE_harfbuzz=OFF
  -DFEATURE_tuiotouch=OFF
  -DFEATURE_sharedmemory=OFF
  -DFEATURE_systemsemaphore=OFF
  -DFEATURE_http2=OFF
  -DFEATURE_dnslookup=OFF
  -DFEATURE_networkdiskcache=OFF
  -DFEATURE_movie=OFF
  -DFEATURE_textodfwriter=OFF
  -DFEATURE_textmarkdownreader=OFF
  -DFEATURE_textmarkdownwriter=OFF
  -DFEATURE_undocommand=OFF
  -DFEATURE_undostack=OFF
  -DFEATURE_undogroup=OFF
  -DFEATURE_sessionmanager=OFF
  -DFEATURE_systemtrayicon=OFF
  -DFEATURE_graphicsview=OFF
  -DFEATURE_graphicseffect=OFF
  -DFEATURE_mdiarea=OFF
  -DFEATURE_calendarwidget=OFF
  -DFEATURE_datetimeedit=OFF
  -DFEATURE_dial=OFF
  -DFEATURE_lcdnumber=OFF
  -DFEATURE_wizard=OFF
  -DFEATURE_fontdialog=OFF
  -DFEATURE_colordialog=OFF
  -DFEATURE_keysequenceedit=OFF
  -DFEATURE_undoview=OFF
  -DFEATURE_splashscreen=OFF
  -DFEATURE_printpreviewwidget=OFF
  -DFEATURE_printpreviewdialog=OFF
)

qt_module() { # name srcpkg [extra cmake flags...]
  local name="$1" pkg="$2"
  shift 2
  if done_step "$name-configure" && done_step "$name-build" && done_step "$name-install"; then
    return 0
  fi
  local dir
  fetch_source "$pkg"
  dir="$(src_dir "$pkg")"
  [ -n "$dir" ] || { echo "no source for $pkg in $SRC" >&2; exit 1; }
  if ! done_step "$name-configure"; then
    # Configured again over what an earlier run left, so objects it already built are kept.
    cmake -S "$dir" -B "$BLD/$name" "${QT_COMMON[@]}" "$@"
    mark "$name-configure"
  fi
  if ! done_step "$name-build"; then
    cmake --build "$BLD/$name" --parallel "$JOBS"
    mark "$name-build"
  fi
  if ! done_step "$name-install"; then
    cmake --install "$BLD/$name"
    mark "$name-install"
  fi
}

# Qt 6.4.2 builds its DirectWrite font engine only together with Direct2D, which is left out
# here, yet its Windows print engine calls that engine whenever DirectWrite is on: the print
# engine's two calls are made to need Direct2D too (they could never be reached without it).
fetch_source qt6-base
# The same holds for the Windows platform plugin's DirectWrite font database.
print_engine="$(src_dir qt6-base)/src/printsupport/platform/windows/qprintengine_win.cpp"
if grep -q '^#if QT_CONFIG(directwrite)$' "$print_engine"; then
  sed -i 's/^#if QT_CONFIG(directwrite)$/#if QT_CONFIG(directwrite) \&\& QT_CONFIG(direct2d)/' "$print_engine"
fi
integration="$(src_dir qt6-base)/src/plugins/platforms/windows/qwindowsintegration.cpp"
if grep -q '^#if QT_CONFIG(directwrite3)$' "$integration"; then
  sed -i 's/^#if QT_CONFIG(directwrite3)$/#if QT_CONFIG(directwrite3) \&\& QT_CONFIG(direct2d)/' "$integration"
fi
# Debian's source leaves out the Wintab headers (src/3rdparty/wintab, not free), which the
# Windows platform plugin needs for its support of old Wintab pen tablets. That support is built
# only when the headers are there (pens still work through Windows' pointer messages).
windows_plugin="$(src_dir qt6-base)/src/plugins/platforms/windows"
if ! grep -q QT_WINDOWS_WINTAB "$windows_plugin/CMakeLists.txt"; then
  sed -i 's|^qt_internal_extend_target(QWindowsIntegrationPlugin CONDITION QT_FEATURE_tabletevent$|qt_internal_extend_target(QWindowsIntegrationPlugin CONDITION QT_FEATURE_tabletevent AND EXISTS ${QtBase_SOURCE_DIR}/src/3rdparty/wintab/wintab.h\n    DEFINES QT_WINDOWS_WINTAB|' \
    "$windows_plugin/CMakeLists.txt"
  sed -i 's|^#if QT_CONFIG(tabletevent)$|#if QT_CONFIG(tabletevent) \&\& defined(QT_WINDOWS_WINTAB)|' \
    "$windows_plugin"/qwindowscontext.cpp "$windows_plugin"/qwindowspointerhandler.cpp \
    "$windows_plugin"/qwindowspointerhandler.h
fi
qt_module qtbase qt6-base "${QTBASE_FLAGS[@]}"
# Svg and SerialPort are optional for the program's Windows build (it has a Win32 serial port
# and a pre-drawn logo to fall back on): when the mirror cannot deliver their source packages,
# say so and go on instead of losing the whole toolchain.
for module in qtsvg:qt6-svg qtserialport:qt6-serialport; do
  name="${module%%:*}" pkg="${module#*:}"
  if ! done_step "$name-install" && ! (fetch_source "$pkg"); then
    echo "== WARNING: the source package $pkg could not be fetched; the Windows build goes without $name" >&2
    continue
  fi
  qt_module "$name" "$pkg"
done

# --- libsodium -----------------------------------------------------------------------------
if ! done_step libsodium; then
  fetch_source libsodium
  dir="$(src_dir libsodium)"
  rm -rf "$BLD/libsodium"
  cp -a "$dir" "$BLD/libsodium"
  (
    cd "$BLD/libsodium"
    [ -x configure ] || ./autogen.sh -s
    ./configure --host=$TRIPLE --prefix="$PREFIX" --disable-static --enable-shared \
      CC=$TRIPLE-gcc-posix AR=$TRIPLE-gcc-ar-posix RANLIB=$TRIPLE-gcc-ranlib-posix \
      CFLAGS="-O2"
    make -j"$JOBS"
    make install
  )
  mark libsodium
fi

# --- QCustomPlot ---------------------------------------------------------------------------
# The upstream sources are one .cpp and one .h; a small CMake project builds them into a DLL
# and installs the same package name (QCustomPlotQt6) that Debian's Linux package provides.
if ! done_step qcustomplot; then
  fetch_source qcustomplot
  dir="$(src_dir qcustomplot)"
  proj="$BLD/qcustomplot-project"
  rm -rf "$proj" "$BLD/qcustomplot"
  mkdir -p "$proj"
  cp "$dir/qcustomplot.cpp" "$dir/qcustomplot.h" "$proj/"
  cat >"$proj/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.16)
project(QCustomPlotQt6 VERSION 2.1.0 LANGUAGES CXX)
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets PrintSupport)
set(CMAKE_AUTOMOC ON)
add_library(QCustomPlotQt6 SHARED qcustomplot.cpp qcustomplot.h)
target_compile_definitions(QCustomPlotQt6 PRIVATE QCUSTOMPLOT_COMPILE_LIBRARY
  INTERFACE QCUSTOMPLOT_USE_LIBRARY)
target_link_libraries(QCustomPlotQt6 PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport)
# Q_NAMESPACE (Debian's Qt 6 patch) declares QCP::staticMetaObject without the export mark.
target_link_options(QCustomPlotQt6 PRIVATE -Wl,--export-all-symbols)
target_include_directories(QCustomPlotQt6 INTERFACE $<INSTALL_INTERFACE:include>)
include(GNUInstallDirs)
install(TARGETS QCustomPlotQt6 EXPORT QCustomPlotQt6Targets
  RUNTIME DESTINATION bin LIBRARY DESTINATION lib ARCHIVE DESTINATION lib)
install(FILES qcustomplot.h DESTINATION include)
install(EXPORT QCustomPlotQt6Targets NAMESPACE QCustomPlotQt6:: DESTINATION lib/cmake/QCustomPlotQt6)
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/QCustomPlotQt6Config.cmake
  "include(CMakeFindDependencyMacro)\nfind_dependency(Qt6 COMPONENTS Core Gui Widgets PrintSupport)\ninclude(\${CMAKE_CURRENT_LIST_DIR}/QCustomPlotQt6Targets.cmake)\n")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/QCustomPlotQt6Config.cmake DESTINATION lib/cmake/QCustomPlotQt6)
EOF
  cmake -S "$proj" -B "$BLD/qcustomplot" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN_FILE" \
    -DVELORA_WINDOWS_PREFIX="$PREFIX" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$HOST_QT_CMAKE"
  cmake --build "$BLD/qcustomplot" --parallel "$JOBS"
  cmake --install "$BLD/qcustomplot"
  mark qcustomplot
fi

# --- nlohmann/json -------------------------------------------------------------------------
# Header-only: a copy of the installed Debian package inside the prefix, so the cross build
# never puts the build machine's /usr/include on its include path.
if ! done_step nlohmann_json; then
  rm -rf "$PREFIX/include/nlohmann" "$PREFIX/share/cmake/nlohmann_json"
  mkdir -p "$PREFIX/include" "$PREFIX/share/cmake"
  cp -a /usr/include/nlohmann "$PREFIX/include/"
  cp -a /usr/share/cmake/nlohmann_json "$PREFIX/share/cmake/"
  mark nlohmann_json
fi

if [ -n "$ONLY" ]; then
  echo "== steps $ONLY done after $(($(date +%s) - START)) s"
  exit 0
fi
touch "$STAMPS/complete"
echo "== Windows toolchain ready in $PREFIX"
echo "== toolchain.sh took $(($(date +%s) - START)) s"
