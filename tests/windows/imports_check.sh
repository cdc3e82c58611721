#!/usr/bin/env bash
# Everything the program and the DLLs shipped with it import is either shipped
# beside the exe or part of Windows: a missing DLL would leave a teacher with a
# program that does not start and says little why. Lists each import.
# Usage: imports_check.sh FOLDER
set -euo pipefail
folder=$1
objdump=x86_64-w64-mingw32-objdump
command -v "$objdump" >/dev/null || { echo "$objdump not found (binutils-mingw-w64-x86-64)"; exit 1; }

# DLLs every Windows 10 and 11 has in System32 (the printer spooler's is a .drv).
system='^(kernel32|user32|gdi32|advapi32|shell32|ole32|oleaut32|comdlg32|comctl32|ws2_32|winmm|imm32|uxtheme|dwmapi|version|shlwapi|setupapi|userenv|netapi32|wtsapi32|mpr|msvcrt|ntdll|crypt32|bcrypt|secur32|authz|shcore|d3d9|d3d11|d3d12|dxgi|dcomp|dwrite|d2d1|d3dcompiler_47|opengl32|oleacc|uiautomationcore|propsys|rpcrt4|api-ms-win-[a-z0-9-]+)\.dll$|^winspool\.drv$'

shopt -s nullglob nocaseglob
binaries=("$folder"/*.exe "$folder"/*.dll "$folder"/*/*.dll)
((${#binaries[@]} > 1)) || { echo "FAIL: no program and DLLs in $folder"; exit 1; }
declare -A shipped=()
for f in "$folder"/*.dll; do
  name=$(basename "$f")
  shipped[${name,,}]=1
done
# What is loaded at run time, which no import names: Qt's plugins and the
# teacher's results window's module; and that module's DLLs (its chart; printing and PDF).
for needed in platforms/qwindows.dll imageformats/qjpeg.dll imageformats/qgif.dll fraction-drill-results.dll \
              Qt6PrintSupport.dll Qt6Charts.dll; do
  [[ -f $folder/$needed ]] || { echo "FAIL: $needed is not shipped"; exit 1; }
done

fail=0
for f in "${binaries[@]}"; do
  rel=${f#"$folder"/}
  mapfile -t imports < <("$objdump" -p "$f" | sed -n 's/^[[:space:]]*DLL Name: //p')
  ((${#imports[@]})) || { echo "FAIL: $rel imports nothing: is it a PE file?"; fail=1; continue; }
  for dll in "${imports[@]}"; do
    lower=${dll,,}
    if [[ -n ${shipped[$lower]:-} ]]; then
      where=shipped
    elif [[ $lower =~ $system ]]; then
      where=Windows
    else
      where=MISSING
      fail=1
    fi
    printf '%-32s %-28s %s\n' "$rel" "$dll" "$where"
  done
done
if ((fail)); then
  echo "FAIL: an import above is neither shipped nor part of Windows"
  exit 1
fi
echo "ok: every import is shipped or part of Windows"
