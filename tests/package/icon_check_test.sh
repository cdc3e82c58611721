#!/usr/bin/env bash
# fd-owlicon --check on altered copies of the committed icons: a pixel a
# rounding level or two off passes (other CPUs blend so), one clearly off fails
# and is named.
# Usage: icon_check_test.sh FD_OWLICON ICONS_DIR
set -euo pipefail
tool=$1 icons=$2
command -v convert >/dev/null || { echo "ImageMagick's convert not found"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$icons"/. "$work"
icon() { echo "$work/hicolor/$1x$1/apps/fraction-drill.png"; }
# One pixel inside the owl, changed by 2 and by 11 levels in each colour.
alter() { convert "$(icon "$1")" -region 1x1+$(($1 / 2))+$(($1 / 2)) -evaluate subtract "$2" "$(icon "$1")"; }

"$tool" --check "$work" || { echo "FAIL: the unaltered copies did not pass"; exit 1; }
alter 64 0.4%
"$tool" --check "$work" || { echo "FAIL: a pixel 2 levels off did not pass"; exit 1; }
alter 48 4%
if out=$("$tool" --check "$work" 2>&1); then
  echo "FAIL: a pixel 11 levels off passed"
  exit 1
fi
echo "$out"
grep -q "48x48/apps/fraction-drill.png is not what the owl's drawing code gives (11 levels off at 24,24)" <<<"$out" \
  || { echo "FAIL: the 48x48 icon is not named with its difference"; exit 1; }
if grep -q "64x64" <<<"$out"; then
  echo "FAIL: the 64x64 icon, 2 levels off, was refused"
  exit 1
fi
echo "ok"
