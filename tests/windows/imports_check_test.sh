#!/usr/bin/env bash
# imports_check.sh on a copy of the program folder without one of mingw's DLLs:
# it must fail and name the DLL.
# Usage: imports_check_test.sh FOLDER
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$1"/. "$work"
rm "$work/libwinpthread-1.dll"
if out=$(bash "$here/imports_check.sh" "$work" 2>&1); then
  echo "FAIL: a folder without libwinpthread-1.dll passed"
  exit 1
fi
grep -E '^libstdc\+\+-6\.dll +libwinpthread-1\.dll +MISSING$' <<<"$out" \
  || { echo "$out"; echo "FAIL: the missing libwinpthread-1.dll is not named"; exit 1; }
echo "ok"
