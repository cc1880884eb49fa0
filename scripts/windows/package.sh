#!/usr/bin/env bash
# Makes the Windows installer build-windows/velora-ii-<version>-setup.exe with NSIS from the
# Windows build (scripts/windows/build.sh). The folder it installs holds the two programs; every
# DLL they load, found from their imports (and the imports of those, and of the Qt plugins), in
# the cross-built prefix and the MinGW runtime; the Qt plugins the program loads at run time;
# qt.conf; the pictures, the translations with Qt's own Russian one, and an empty update folder.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${VELORA_WINDOWS_BUILD_DIR:-$here/build-windows}"
prefix="$(bash "$here/scripts/windows/toolchain.sh" --prefix)"
# The programs and what they read beside them (pictures, translations), up to date.
VELORA_WINDOWS_TARGETS="velora-ii velora-tooltip-preview velora_data velora_translations" \
  bash "$here/scripts/windows/build.sh"
version="$(sed -n 's/^project(velora_ii VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")"
stage="$build/installer/stage"
rm -rf "$build/installer"
mkdir -p "$stage"

gcc_dir="$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")"
search_dirs=("$prefix/bin" "$gcc_dir" /usr/x86_64-w64-mingw32/lib)

# The Qt plugins are loaded by name at run time, so no import names them: the program needs the
# Windows platform, the styles, the picture formats (icons, JPEG, SVG when built), the SVG icon
# engine when built, and the TLS backends for the update server.
plugins=()
for dir in platforms styles imageformats iconengines tls networkinformation; do
  [ -d "$prefix/plugins/$dir" ] || continue
  for dll in "$prefix/plugins/$dir"/*.dll; do
    case "$(basename "$dll")" in
      qminimal.dll | qoffscreen.dll) continue ;; # for tests and servers, not the desktop
    esac
    mkdir -p "$stage/$dir"
    cp "$dll" "$stage/$dir/"
    plugins+=("$stage/$dir/$(basename "$dll")")
  done
done
cp "$build/velora-ii.exe" "$build/velora-tooltip-preview.exe" "$stage/"

# DLLs by import, recursively. A DLL found in none of the search folders is the system's
# (KERNEL32.dll, USER32.dll, ...) and is not shipped.
declare -A seen=()
queue=("$stage/velora-ii.exe" "$stage/velora-tooltip-preview.exe" "${plugins[@]}")
system_dlls=()
while [ ${#queue[@]} -gt 0 ]; do
  file="${queue[0]}"
  queue=("${queue[@]:1}")
  while read -r dll; do
    key="${dll,,}"
    [ -n "${seen[$key]:-}" ] && continue
    seen[$key]=1
    found=""
    for dir in "${search_dirs[@]}"; do
      match="$(find "$dir" -maxdepth 1 -iname "$dll" -print -quit 2>/dev/null)"
      if [ -n "$match" ]; then
        found="$match"
        break
      fi
    done
    if [ -z "$found" ]; then
      system_dlls+=("$dll")
      continue
    fi
    cp "$found" "$stage/"
    queue+=("$stage/$(basename "$found")")
  done < <(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: \(.*\)$/\1/p')
done
echo "shipped DLLs: $(cd "$stage" && ls ./*.dll | sed 's|./||' | tr '\n' ' ')"
echo "system DLLs (not shipped): ${system_dlls[*]}"

# Plugins and Qt's own translations beside the executable.
cat >"$stage/qt.conf" <<'EOF'
[Paths]
Prefix = .
Plugins = .
Translations = translations
EOF
cp -r "$build/image" "$stage/image"
mkdir -p "$stage/translations" "$stage/update"
cp "$build"/translations/velora_*.qm "$stage/translations/"
for qm in /usr/share/qt6/translations/qtbase_ru.qm; do
  [ -f "$qm" ] || { echo "missing $qm (package qt6-translations-l10n)" >&2; exit 1; }
  cp "$qm" "$stage/translations/"
done
cp "$here/packaging/debian/copyright" "$stage/copyright.txt"

# The file lists: what is installed, and the same files and folders to remove (deepest first).
files_nsh="$build/installer/install_files.nsh"
unfiles_nsh="$build/installer/uninstall_files.nsh"
windows_path() { echo "${1//\//\\}"; }
{
  (cd "$stage" && find . -type d | sort) | while read -r dir; do
    rel="${dir#./}"
    [ "$dir" = . ] && rel=""
    out='$INSTDIR'
    [ -n "$rel" ] && out="\$INSTDIR\\$(windows_path "$rel")"
    echo "SetOutPath \"$out\""
    (cd "$stage/$dir" && find . -maxdepth 1 -type f | sort) | while read -r file; do
      echo "File \"$stage/${rel:+$rel/}${file#./}\""
    done
  done
  echo 'SetOutPath "$INSTDIR"'
} >"$files_nsh"
{
  (cd "$stage" && find . -type f | sort) | while read -r file; do
    echo "Delete \"\$INSTDIR\\$(windows_path "${file#./}")\""
  done
  (cd "$stage" && find . -mindepth 1 -type d | sort -r) | while read -r dir; do
    echo "RMDir \"\$INSTDIR\\$(windows_path "${dir#./}")\""
  done
} >"$unfiles_nsh"

out="$build/velora-ii-$version-setup.exe"
makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DOUTFILE="$out" \
  -DFILES="$files_nsh" -DUNFILES="$unfiles_nsh" "$here/packaging/windows/velora-ii.nsi"
echo "$out: $(du -h "$out" | cut -f1), $(find "$stage" -type f | wc -l) files"
