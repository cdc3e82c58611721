#!/usr/bin/env bash
# lint_test.sh CPACK CPACK_CONFIG
# Builds the .deb with CPack and holds it to Debian's checks: lintian, and the
# desktop entry and AppStream metainfo as the package installs them, through
# desktop-file-validate and appstreamcli validate --pedantic. Any error or
# warning fails; lintian's and AppStream's infos are printed, not counted.
set -euo pipefail
cpack=$1 config=$2

skip() { echo "skipped: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }

for tool in dpkg-deb lintian appstreamcli desktop-file-validate; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$cpack" -G DEB --config "$config" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log" >&2; fail "cpack failed"; }
debs=("$tmp"/out/fraction-drill_*.deb)
[[ ${#debs[@]} == 1 && -f "${debs[0]}" ]] || fail "expected one fraction-drill_*.deb, got: ${debs[*]}"
deb=${debs[0]}
status=0

# --fail-on makes warnings count, not only errors; the grep keeps them
# counted should lintian's exit code ever not say so.
echo "== lintian $(basename "$deb")"
lintian_rc=0
lintian --fail-on error,warning --display-info --pedantic "$deb" >"$tmp/lintian.log" 2>&1 || lintian_rc=$?
cat "$tmp/lintian.log"
if ((lintian_rc != 0)) || grep -Eq '^[EW]: ' "$tmp/lintian.log"; then
  echo "FAIL: lintian reports errors or warnings (exit code $lintian_rc)" >&2
  status=1
fi

root=$tmp/root
dpkg-deb -x "$deb" "$root"
shopt -s nullglob
desktops=("$root"/usr/share/applications/*.desktop)
metainfos=("$root"/usr/share/metainfo/*.metainfo.xml)
((${#desktops[@]} > 0)) || fail "the package has no desktop entry in usr/share/applications"
((${#metainfos[@]} > 0)) || fail "the package has no metainfo in usr/share/metainfo"

# desktop-file-validate exits 0 on warnings, so its words are what count.
for f in "${desktops[@]}"; do
  echo "== desktop-file-validate ${f#"$root"/}"
  out=$(desktop-file-validate "$f" 2>&1) || { echo "$out"; echo "FAIL: desktop-file-validate failed on ${f#"$root"/}" >&2; status=1; continue; }
  [[ -z "$out" ]] || echo "$out"
  if grep -Eq ': (error|warning): ' <<<"$out"; then
    echo "FAIL: desktop-file-validate warns about ${f#"$root"/}" >&2
    status=1
  fi
done

# appstreamcli fails on warnings and errors itself; pedantic notes and infos pass.
for f in "${metainfos[@]}"; do
  echo "== appstreamcli validate --pedantic --no-net ${f#"$root"/}"
  appstreamcli validate --pedantic --no-net "$f" || { echo "FAIL: appstreamcli finds warnings or errors in ${f#"$root"/}" >&2; status=1; }
done

exit "$status"
