#!/usr/bin/env bash
# Tests the Windows build under Wine (64-bit), after scripts/windows/build.sh and package.sh:
#  1. the Windows test executables (every test but those that need a pseudo-terminal) through
#     ctest, each under wine64 with the offscreen platform, reported as ctest reports them; the
#     boot-drive search runs on Wine drive letters mapped to folders whose volume labels Wine
#     reads from their .windows-label files (Q: "rpi-rp2", R: "RPI-RP2": R: must be found), and
#     the serial port code talks through COM9, a pseudo-terminal with serial_peer.py behind it;
#  2. the installer: silent install into a fresh Wine prefix, the installed program started with
#     the simulator on an Xvfb display through the Windows platform plugin (screenshots of the
#     main window and of the pulse library window), silent uninstall, and a check that every
#     installed file, the Start-menu entry and the uninstall entry are gone while the user's
#     settings stay.
# Screenshots and logs go to $VELORA_WINDOWS_TEST_OUT (default /tmp/velora-windows-test).
# Arguments go to ctest (for example -R test_config). VELORA_WINDOWS_PARTS="tests" or "install"
# runs only one of the two parts.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${VELORA_WINDOWS_BUILD_DIR:-$here/build-windows}"
out="${VELORA_WINDOWS_TEST_OUT:-/tmp/velora-windows-test}"
prefix="$(bash "$here/scripts/windows/toolchain.sh" --prefix)"
WINE="${WINE:-$(command -v wine64 || echo /usr/lib/wine/wine64)}"
export WINE WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$out"
version="$(sed -n 's/^project(velora_ii VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")"
installer="$build/velora-ii-$version-setup.exe"
parts="${VELORA_WINDOWS_PARTS:-tests install}"
status=0

# ---- 1. the test executables ---------------------------------------------------------------
if [[ " $parts " == *" tests "* ]]; then
bash "$here/scripts/windows/build.sh"
export WINEPREFIX="${VELORA_WINDOWS_TEST_PREFIX:-$(dirname "$prefix")/wine-tests}"
bash "$here/scripts/windows/wine-run.sh" cmd /c exit 0 >/dev/null 2>&1 # makes the prefix once
wineserver -k 2>/dev/null || true
drives="$out/drives"
rm -rf "$drives"
mkdir -p "$drives/q" "$drives/r"
printf 'rpi-rp2' >"$drives/q/.windows-label"
printf 'RPI-RP2' >"$drives/r/.windows-label"
ln -sfn "$drives/q" "$WINEPREFIX/dosdevices/q:"
ln -sfn "$drives/r" "$WINEPREFIX/dosdevices/r:"
export VELORA_EXPECT_BOOT_DRIVE="R:/"
# COM9 is a pseudo-terminal of this machine whose other end answers each line in capitals;
# Wine makes a port (listed in SERIALCOMM) of every entry in HKLM\Software\Wine\Ports.
python3 "$here/scripts/windows/serial_peer.py" >"$out/serial_peer.log" 2>&1 &
peer_pid=$!
for _ in $(seq 1 25); do [ -s "$out/serial_peer.log" ] && break; sleep 0.2; done
"$WINE" reg add 'HKLM\Software\Wine\Ports' /v COM9 /d "$(head -n 1 "$out/serial_peer.log")" /f >/dev/null
wineserver -k 2>/dev/null || true
export VELORA_TEST_SERIAL_PORT=COM9
# Qt's own Russian catalogue, where the tests' Qt looks for it (the installer ships it beside
# the program); the cross-built Qt has no translations of its own.
mkdir -p "$prefix/translations"
cp /usr/share/qt6/translations/qtbase_ru.qm "$prefix/translations/"
# The offscreen platform of a Windows Qt draws with FreeType from a font folder.
export QT_QPA_FONTDIR="Z:\\usr\\share\\fonts\\truetype\\dejavu"
# Wine's own services start with the first program of a prefix and inherit its output; under
# ctest they kept the first tests' output open, so ctest waited for them until the time-out. They
# are started here, with no output, and kept for the whole run.
wineserver -p
bash "$here/scripts/windows/wine-run.sh" cmd /c exit 0 >/dev/null 2>&1 </dev/null
echo "== Windows tests under Wine ($WINEPREFIX)"
if ! (cd "$build" && ctest --output-on-failure -j "$(nproc)" "$@" 2>&1 | tee "$out/ctest.log"); then
  status=1
fi
grep -q '100% tests passed' "$out/ctest.log" || status=1
# What the failing tests said (their own logs; see tests/CMakeLists.txt).
if [ $status != 0 ] && [ -f "$build/Testing/Temporary/LastTestsFailed.log" ]; then
  while IFS=: read -r _ name; do
    echo "-- $name"
    grep -E -A2 '^(FAIL!|QFATAL)' "$build/tests/$name.log" 2>/dev/null | cut -c1-300 | head -n 12 || true
  done <"$build/Testing/Temporary/LastTestsFailed.log" | tee -a "$out/ctest.log"
fi
kill "$peer_pid" 2>/dev/null || true
"$WINE" reg delete 'HKLM\Software\Wine\Ports' /v COM9 /f >/dev/null 2>&1 || true
rm -f "$WINEPREFIX/dosdevices/q:" "$WINEPREFIX/dosdevices/r:" "$WINEPREFIX/dosdevices/com9"
unset VELORA_EXPECT_BOOT_DRIVE VELORA_TEST_SERIAL_PORT QT_QPA_FONTDIR
wineserver -k 2>/dev/null || true
fi

if [[ " $parts " != *" install "* ]]; then
  exit $status
fi

# ---- 2. the installer ----------------------------------------------------------------------
# An installer older than the program it would install is made again.
[ "$installer" -nt "$build/velora-ii.exe" ] || bash "$here/scripts/windows/package.sh"
fresh="$(mktemp -d /tmp/velora-wine-XXXXXX)"
export WINEPREFIX="$fresh/prefix"
"$WINE" wineboot --init >/dev/null 2>&1
wineserver -w
c_drive="$WINEPREFIX/drive_c"
install_dir="$c_drive/Program Files/Marrowfell/Velora II"
start_menu="$c_drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Velora II.lnk"
appdata="$(find "$c_drive/users" -maxdepth 3 -type d -path '*/AppData/Roaming' | grep -v '/Public/' | head -n 1)"
config_dir="$appdata/Marrowfell/Velora II"
fail() {
  echo "FAIL: $*"
  status=1
}

echo "== silent install of $(basename "$installer") into $WINEPREFIX"
"$WINE" "$(winepath -w "$installer" 2>/dev/null || echo "Z:${installer//\//\\}")" /S
wineserver -w
[ -f "$install_dir/velora-ii.exe" ] || fail "velora-ii.exe not installed"
[ -f "$install_dir/uninstall.exe" ] || fail "no uninstaller"
[ -f "$install_dir/translations/qtbase_ru.qm" ] || fail "Qt's Russian translation not installed"
[ -d "$install_dir/update" ] || fail "no update folder"
[ -f "$start_menu" ] || fail "no Start-menu entry"
installed_files="$(cd "$install_dir" && find . -type f | wc -l)"
echo "installed $installed_files files"

# The program reads its settings from %APPDATA%\Marrowfell\Velora II\config.json: an English
# choice there spares the first-start language question.
mkdir -p "$config_dir"
printf '{"language": "en"}\n' >"$config_dir/config.json"

echo "== the installed program with the simulator on an X display"
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
sleep 2
export DISPLAY="$display"
# Under Wine, Qt's GDI font engine leaves the text of line edits and spin boxes undrawn (labels,
# buttons and lists are drawn); the FreeType engine of the same Windows platform plugin draws
# them all, so the screenshots show every field's value.
# (Wine passes QT_ variables to Windows programs only under WINE-prefixed names.)
(cd "$fresh" && VELORA_PULSE_SHIM=1 WINEQT_QPA_PLATFORM="windows:fontengine=freetype" \
  "$WINE" "C:\\Program Files\\Marrowfell\\Velora II\\velora-ii.exe" >"$out/program.log" 2>&1) &
program_pid=$!
shown=""
for _ in $(seq 1 90); do
  if xdotool search --name '^Velora II' >/dev/null 2>&1; then
    shown=1
    break
  fi
  sleep 1
done
if [ -z "$shown" ]; then
  fail "the main window did not appear within 90 s (see $out/program.log)"
else
  sleep 8
  window="$(xdotool search --name '^Velora II' | head -n 1)"
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window" 2>/dev/null || true
  import -window root "$out/main-window.png"
  echo "screenshot: $out/main-window.png"
  # The service chord (Alt+K R Y B) shows "Manage Pulses". Qt's buttons are no windows of their
  # own for xdotool, so the button is clicked at its place in the right-hand column, which keeps
  # its distance from the window's right edge: measured on service-mode.png (1366 x 768 screen);
  # VELORA_WINDOWS_PULSES_BUTTON="<from right> <from top>" moves it.
  for key in k r y b; do
    xdotool key --window "$window" "alt+$key"
    sleep 0.3
  done
  sleep 2
  import -window root "$out/service-mode.png"
  eval "$(xdotool getwindowgeometry --shell "$window")" # X Y WIDTH HEIGHT
  echo "main window at $X,$Y, $WIDTH x $HEIGHT"
  read -r from_right from_top <<<"${VELORA_WINDOWS_PULSES_BUTTON:-170 515}"
  xdotool mousemove $((X + WIDTH - from_right)) $((Y + from_top)) click 1
  for _ in $(seq 1 20); do
    xdotool search --name 'Pulse' >/dev/null 2>&1 && break
    sleep 1
  done
  sleep 3
  import -window root "$out/pulse-library.png"
  echo "screenshot: $out/pulse-library.png"
fi
"$WINE" taskkill /IM velora-ii.exe >/dev/null 2>&1 || true
sleep 3
kill "$program_pid" 2>/dev/null || true
wineserver -k 2>/dev/null || true
kill "$xvfb_pid" 2>/dev/null || true
unset DISPLAY
[ -f "$config_dir/config.json" ] || fail "no settings under %APPDATA%"

echo "== silent uninstall"
"$WINE" "C:\\Program Files\\Marrowfell\\Velora II\\uninstall.exe" /S
wineserver -w
sleep 2 # the uninstaller copies itself away and removes the folder from there
wineserver -w
if [ -e "$install_dir" ]; then
  fail "left behind in the installation folder: $(cd "$install_dir" && find . | tr '\n' ' ')"
fi
[ -e "$c_drive/Program Files/Marrowfell" ] && fail "the Marrowfell folder stays in Program Files"
[ -e "$start_menu" ] && fail "the Start-menu entry stays"
if "$WINE" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velora II' >/dev/null 2>&1; then
  fail "the uninstall entry stays in the registry"
fi
[ -f "$config_dir/config.json" ] || fail "the user's settings were removed"
wineserver -k 2>/dev/null || true
if [ $status = 0 ]; then
  rm -rf "$fresh"
  echo "== Windows tests passed; installer $(du -h "$installer" | cut -f1)"
else
  echo "== Windows tests FAILED (Wine prefix kept in $fresh)"
fi
exit $status
