#!/usr/bin/env bash
# deb_test.sh CPACK CPACK_CONFIG XSESSION [PLUGIN...]
# Builds the .deb with CPack, checks its control fields and file layout,
# unpacks it into a clean folder and runs the unpacked program in a private
# X session: its window must appear, and alt+F4 must end it with exit code 0.
# Each PLUGIN is a Qt plugin the program loads at run time (the JPEG and GIF
# readers for its pictures): like a linked library, the package that ships it
# must be in Depends.
set -euo pipefail
cpack=$1 config=$2 xsession=$3
plugins=("${@:4}")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

skip() { echo "skipped: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }

for tool in dpkg-deb dpkg-query Xvfb openbox xdotool xprop xwininfo xmessage readelf; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
[[ -f "$xsession" ]] || skip "no X session harness at $xsession"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$cpack" -G DEB --config "$config" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log" >&2; fail "cpack failed"; }
debs=("$tmp"/out/fraction-drill_0.1.0_*.deb)
[[ ${#debs[@]} == 1 && -f "${debs[0]}" ]] || fail "expected one fraction-drill_0.1.0_*.deb, got: ${debs[*]}"
deb=${debs[0]}
echo "built $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[[ "$(field Package)" == fraction-drill ]] || fail "Package is '$(field Package)'"
[[ "$(field Version)" == 0.1.0 ]] || fail "Version is '$(field Version)'"
[[ -n "$(field Maintainer)" ]] || fail "no Maintainer"

# Depends: package names only, one a line.
mapfile -t depends < <(field Depends | tr ',' '\n' | sed -E 's/\(.*\)//; s/[[:space:]]//g' | grep .)
for want in libqt6widgets6 libqt6gui6 libqt6core6 fonts-liberation2; do
  printf '%s\n' "${depends[@]}" | grep -qx "$want" || fail "Depends lacks $want: $(field Depends)"
done
# Every name must be a real Debian package: here, the installed one the program runs with.
for p in "${depends[@]}"; do
  [[ "$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null)" == installed ]] ||
    fail "Depends names $p, which is not an installed package here"
done

root=$tmp/root
dpkg-deb -x "$deb" "$root"
program=$root/usr/bin/fraction-drill
[[ -x "$program" ]] || fail "no usr/bin/fraction-drill in the package"
for f in usr/share/applications/io.github.fraction_drill{,.editor}.desktop \
         usr/share/metainfo/io.github.fraction_drill.metainfo.xml \
         usr/share/icons/hicolor/{48x48,64x64,128x128,256x256}/apps/fraction-drill.png; do
  [[ -f "$root/$f" ]] || fail "the package lacks $f"
done

# A lesson file's "Open with" menu, as GLib reads the unpacked entries (the
# system's MIME database names application/toml): the drill and the editor.
if command -v gio >/dev/null && command -v update-desktop-database >/dev/null; then
  update-desktop-database "$root/usr/share/applications"
  offered=$(PATH="$root/usr/bin:$PATH" XDG_DATA_DIRS="$root/usr/share:/usr/share" XDG_DATA_HOME="$tmp/data" \
            XDG_CONFIG_HOME="$tmp/config" gio mime application/toml)
  for id in io.github.fraction_drill.desktop io.github.fraction_drill.editor.desktop; do
    grep -q "^[[:space:]]*$id\$" <<<"$offered" || fail "a .toml file's Open with menu lacks $id: $offered"
  done
  echo "a .toml file's Open with menu offers the drill and the editor"
fi

# The package that owns a file, whichever of its names dpkg knows: on a merged
# /usr, /lib/x/libfoo.so.1 may be recorded as /lib or /usr/lib, link or target.
owner_of() {
  local real c
  real=$(readlink -f "$1")
  for c in "$1" "$real" "/usr${1#/usr}" "${1#/usr}" "/usr${real#/usr}" "${real#/usr}"; do
    dpkg -S "$c" 2>/dev/null | head -n1 | cut -d: -f1 && return 0
  done
  return 1
}

# Each library the program and the results window's module link to directly
# must come from a package it depends on.
needs_depended() {
  local binary=$1 name path lib owner
  declare -A path_of=()
  while read -r name _ path _; do
    [[ -n "${path:-}" && "$path" == /* ]] && path_of[$name]=$path
    # The dynamic loader (needed for thread-local storage) is listed by its path alone.
    [[ "$name" == /* ]] && path_of[${name##*/}]=$name
  done < <(ldd "$binary")
  while read -r lib; do
    [[ -n "${path_of[$lib]:-}" ]] || fail "ldd cannot find $lib of $binary"
    owner=$(owner_of "${path_of[$lib]}") || fail "no package owns ${path_of[$lib]}"
    printf '%s\n' "${depends[@]}" | grep -qx "$owner" || fail "$lib comes from $owner, which Depends lacks"
  done < <(readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
}
needs_depended "$program"
# The teacher's results window, loaded by the program only when asked for, in its own folder.
# (usr/lib/fraction-drill, or under the architecture's folder where the prefix was /usr).
shopt -s nullglob
modules=("$root"/usr/lib/fraction-drill/fraction-drill-results.so "$root"/usr/lib/*/fraction-drill/fraction-drill-results.so)
shopt -u nullglob
((${#modules[@]} == 1)) || fail "expected one usr/lib/[ARCH/]fraction-drill/fraction-drill-results.so, got: ${modules[*]}"
needs_depended "${modules[0]}"
if ldd "$program" | grep -Eq 'libQt6(Charts|PrintSupport)|libxlsxwriter'; then
  fail "the program itself links the results window's libraries: $(ldd "$program")"
fi
# The unpacked program finds its module: a class's export, no window.
mkdir "$tmp/results"
QT_QPA_PLATFORM=offscreen "$program" --results "$tmp/results" --export "$tmp/class.csv" ||
  fail "the unpacked program could not export through its module"
[[ -f "$tmp/class.csv" ]] || fail "the unpacked program's export wrote no file"
echo "the unpacked program exported through its results module"
for plugin in "${plugins[@]}"; do
  [[ -f "$plugin" ]] || fail "no Qt plugin $plugin"
  owner=$(owner_of "$plugin") || fail "no package owns the Qt plugin $plugin"
  printf '%s\n' "${depends[@]}" | grep -qx "$owner" || fail "the Qt plugin $plugin comes from $owner, which Depends lacks"
done

bash "$xsession" bash "$here/run_installed.sh" "$program"
echo "the unpacked program showed its window and closed with exit code 0"
