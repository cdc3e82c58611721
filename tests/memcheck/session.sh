#!/usr/bin/env bash
# The memcheck session itself; run.sh starts it inside a private X session,
# whose clean-up also stops whatever this starts.
#   session.sh PROGRAM
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
log() { echo "memcheck: $*" >&2; }
die() { log "$*"; exit 1; }
program=$1
valgrind=${VALGRIND:-valgrind}

TITLE='ОБЫКНОВЕННЫЕ ДРОБИ'
# The middle of a control in the client area, from the form the program is built from.
centre() {
  python3 - "$here/../../app/form.json" "$1" <<'PY'
import json, sys
controls = json.load(open(sys.argv[1], encoding="utf-8"))["controls"]
c = controls[sys.argv[2]]
x, y = c["x"] + c["width"] // 2, c["y"] + c["height"] // 2
parent = c.get("parent")
while parent:
    x, y, parent = x + controls[parent]["x"], y + controls[parent]["y"], controls[parent].get("parent")
print(x, y)
PY
}
# Answer buttons 2 and 3, "далее"; the stopwatch's "старт", "пауза", "сброс".
read -ra K2 < <(centre k2)
read -ra K3 < <(centre k3)
read -ra NEXT < <(centre Btn_zd)
read -ra START < <(centre SpeedButton1)
read -ra PAUSE < <(centre SpeedButton2)
read -ra RESET < <(centre Button3)

tmp=$(mktemp -d)
vg_pid=''
cleanup() {
  local rc=$?
  [[ -n "$vg_pid" ]] && kill -9 "$vg_pid" 2>/dev/null
  rm -rf "$tmp"
  exit "$rc"
}
trap cleanup EXIT

# Polls "$@" every 0.2 s for up to $timeout seconds.
wait_for() {
  local timeout=$1; shift
  local end=$((SECONDS + timeout))
  until "$@"; do
    ((SECONDS < end)) || return 1
    sleep 0.2
  done
}

# --- the program under valgrind --------------------------------------------
home=$tmp/home
mkdir -p "$home/runtime" && chmod 700 "$home/runtime"
vglog=$tmp/valgrind.log
# A fresh home, so nothing saved by an earlier run changes this one; no QT_*
# settings from outside. No session bus: without one libdbus forks to autolaunch
# a bus, and valgrind would check that child too.
unset_qt=()
for name in $(compgen -e); do if [[ "$name" == QT_* ]]; then unset_qt+=(-u "$name"); fi; done
env "${unset_qt[@]}" \
  QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1 DBUS_SESSION_BUS_ADDRESS="unix:path=$tmp/no-bus" \
  HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
  XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime" \
  "$valgrind" --tool=memcheck --leak-check=full --errors-for-leak-kinds=definite \
  --show-leak-kinds=definite --error-exitcode=99 --num-callers=40 \
  --suppressions="$here/qt-x11.supp" --gen-suppressions=all --log-file="$vglog" \
  "$program" >"$tmp/program.log" 2>&1 </dev/null &
vg_pid=$!

report() {
  echo "--- program output ---"; cat "$tmp/program.log"
  echo "--- valgrind ---"; cat "$vglog" 2>/dev/null || true
}

window_shown() {
  kill -0 "$vg_pid" 2>/dev/null || { report; die "the program exited before showing its window"; }
  wid=$(xdotool search --onlyvisible --name "^$TITLE\$" 2>/dev/null | head -n1) && [[ -n "$wid" ]] &&
    xprop -id "$wid" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='
}
wid=''
wait_for 60 window_shown || { report; die "no framed window \"$TITLE\" within 60 s"; }
log "window $wid on $DISPLAY"

# Never twice at one point in a row: mousemove --sync then waits for motion
# that never comes.
click() {
  xdotool mousemove --window "$wid" --sync "$1" "$2" click 1
  # Valgrind runs the program many times slower; let each click be handled.
  sleep 1.5
}
sleep 2
click "${K2[@]}"; click "${NEXT[@]}"; click "${K3[@]}"; click "${NEXT[@]}"
click "${START[@]}"; click "${PAUSE[@]}"; click "${RESET[@]}"
timeout 30 xdotool windowactivate --sync "$wid" key alt+F4 || die "could not send Alt+F4"

rc=0
exited() { ! kill -0 "$vg_pid" 2>/dev/null; }
# The leak check at exit takes a while under valgrind.
wait_for 180 exited || { report; die "the program did not exit within 180 s of Alt+F4"; }
wait "$vg_pid" || rc=$?
vg_pid=''

errors=$(sed -n 's/.*ERROR SUMMARY: \([0-9]*\) errors.*/\1/p' "$vglog" | tail -n1)
definite=$(sed -n 's/.*definitely lost: \([0-9,]*\) bytes.*/\1/p' "$vglog" | tail -n1)
hidden=$(sed -n 's/.*ERROR SUMMARY: .*(suppressed: \([0-9]*\) from.*/\1/p' "$vglog" | tail -n1)
echo "memcheck: exit $rc, errors ${errors:-?}, definitely lost ${definite:-0} bytes, suppressed ${hidden:-?} error(s)"
if ((rc != 0)) || [[ "${errors:-}" != 0 ]] || [[ "${definite:-0}" != 0 ]]; then
  report
  die "FAILED"
fi
