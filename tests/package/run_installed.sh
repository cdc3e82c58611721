#!/usr/bin/env bash
# run_installed.sh PROGRAM, inside an X session with a window manager: starts
# PROGRAM, waits for the lesson window, closes it with alt+F4 (the window
# manager's close) and exits 0 only if PROGRAM then exits with code 0.
set -uo pipefail
export LC_ALL=C.UTF-8 # xdotool matches the Cyrillic title as a regex

"$1" &
pid=$!
wid=''
for ((i = 0; i < 30; i++)); do
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"
    echo "FAIL: the program exited with $? before showing its window" >&2
    exit 1
  fi
  # --sync waits for the window; a second at a time, so an early exit is seen.
  wid=$(timeout 1 xdotool search --sync --onlyvisible --name '^ОБЫКНОВЕННЫЕ ДРОБИ$' 2>/dev/null | head -n1)
  [[ -n "$wid" ]] && break
done
if [[ -z "$wid" ]]; then
  echo "FAIL: no window 'ОБЫКНОВЕННЫЕ ДРОБИ' within 30 s" >&2
  kill "$pid" 2>/dev/null
  exit 1
fi
xdotool windowactivate --sync "$wid" key alt+F4

for ((i = 0; i < 100; i++)); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "FAIL: the program is still running 10 s after alt+F4" >&2
  kill "$pid"
  exit 1
fi
wait "$pid"
rc=$?
[[ $rc == 0 ]] || { echo "FAIL: the program exited with $rc" >&2; exit 1; }
