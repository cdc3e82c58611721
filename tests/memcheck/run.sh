#!/usr/bin/env bash
# Runs the program under valgrind memcheck in a private X session (Xvfb +
# openbox), answers two tasks, runs the stopwatch and closes the window with
# Alt+F4. Passes when the program exits 0 with no memory error and no definite
# leak outside the suppressions in qt-x11.supp.
#   run.sh PROGRAM
# VALGRIND may name the valgrind binary. Everything started here is stopped on exit.
set -euo pipefail

# xdotool --name matches WM_NAME as a regex; Cyrillic titles need a UTF-8 locale.
export LC_ALL=C.UTF-8

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
log() { echo "memcheck: $*" >&2; }
die() { log "$*"; exit 1; }
(($# == 1)) || die "usage: run.sh PROGRAM"
program=$1
[[ -x "$program" ]] || die "$program is not an executable"
valgrind=${VALGRIND:-valgrind}
command -v "$valgrind" >/dev/null || die "valgrind not found; install the Debian package valgrind"
for tool in Xvfb openbox xdotool xdpyinfo xprop xmessage; do
  command -v "$tool" >/dev/null || die "$tool not found; install the Debian packages xvfb openbox xdotool x11-utils"
done

TITLE='ОБЫКНОВЕННЫЕ ДРОБИ'
# Client coordinates: answer buttons in the group box at (16, 398), "далее";
# the stopwatch's "старт", "пауза", "сброс".
K2=(362 432) K3=(400 432) NEXT=(681 431) START=(800 504) PAUSE=(875 504) RESET=(950 504)

tmp=$(mktemp -d)
xvfb_pid='' wm_pid='' probe_pid='' vg_pid='' watchdog_pid=''

stop() {
  local target=$1 i
  [[ -n "$target" ]] || return 0
  kill -- "$target" 2>/dev/null || return 0
  for ((i = 0; i < 50; i++)); do
    kill -0 -- "$target" 2>/dev/null || break
    sleep 0.1
  done
  kill -9 -- "$target" 2>/dev/null || true
  wait "${target#-}" 2>/dev/null || true
}

cleanup() {
  local rc=$?
  trap - EXIT TERM INT HUP
  stop "$watchdog_pid"
  stop "${vg_pid:+-$vg_pid}"; stop "$probe_pid"; stop "$wm_pid"; stop "$xvfb_pid"
  rm -rf "$tmp"
  exit "$rc"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
trap 'exit 129' HUP

# Polls "$@" every 0.2 s for up to $timeout seconds.
wait_for() {
  local timeout=$1; shift
  local end=$((SECONDS + timeout))
  until "$@"; do
    ((SECONDS < end)) || return 1
    sleep 0.2
  done
}

# --- X server: the server picks a free display itself and reports it. -----
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
xvfb_pid=$!
display_known() {
  [[ -s "$tmp/display" ]] && return 0
  kill -0 "$xvfb_pid" 2>/dev/null || { cat "$tmp/xvfb.log" >&2; die "Xvfb exited"; }
  return 1
}
wait_for 20 display_known || { cat "$tmp/xvfb.log" >&2; die "Xvfb did not start within 20 s"; }
DISPLAY=":$(tr -d ' \n' <"$tmp/display")"
export DISPLAY
wait_for 20 xdpyinfo >/dev/null 2>&1 || die "Xvfb $DISPLAY does not answer"

# If this script is killed outright (ctest's timeout sends KILL), the trap does
# not run: a watchdog then stops what was started.
(
  trap - EXIT TERM INT HUP
  while kill -0 $$ 2>/dev/null; do sleep 0.5; done
  mapfile -t started <"$tmp/pids" 2>/dev/null || started=()
  kill -9 -- "${started[@]}" "$xvfb_pid" 2>/dev/null || true
  rm -rf "$tmp"
) >/dev/null 2>&1 &
watchdog_pid=$!
remember() { echo "$*" >>"$tmp/pids"; }

# --- window manager --------------------------------------------------------
# A private config dir, so a user's openbox settings cannot change the run.
XDG_CONFIG_HOME=$tmp/config openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
wm_pid=$!
remember "$wm_pid"

# openbox announces itself before it manages windows, and a window mapped in
# that gap may never be framed: map throw-away windows until one is.
probe_framed() {
  local wid
  wid=$(xdotool search --onlyvisible --name '^fd-memcheck-probe$' 2>/dev/null | head -n1) || return 1
  [[ -n "$wid" ]] && xprop -id "$wid" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='
}
managed=''
end=$((SECONDS + 30))
while ((SECONDS < end)); do
  # "fixed" is built into the X server, so no font package is needed.
  xmessage -title fd-memcheck-probe -fn fixed probe >/dev/null 2>&1 &
  probe_pid=$!
  if wait_for 3 probe_framed; then managed=1; break; fi
  stop "$probe_pid"; probe_pid=''
done
stop "$probe_pid"; probe_pid=''
[[ -n "$managed" ]] || { cat "$tmp/openbox.log" >&2; die "openbox does not manage windows"; }

# --- the program under valgrind --------------------------------------------
home=$tmp/home
mkdir -p "$home/runtime" && chmod 700 "$home/runtime"
vglog=$tmp/valgrind.log
# A fresh home, so nothing saved by an earlier run changes this one; no QT_*
# settings from outside. No session bus: without one libdbus forks to autolaunch
# a bus, and valgrind would check that child too.
unset_qt=()
for name in $(compgen -e); do if [[ "$name" == QT_* ]]; then unset_qt+=(-u "$name"); fi; done
setsid env "${unset_qt[@]}" \
  QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1 DBUS_SESSION_BUS_ADDRESS="unix:path=$tmp/no-bus" \
  HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
  XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime" \
  "$valgrind" --tool=memcheck --leak-check=full --errors-for-leak-kinds=definite \
  --show-leak-kinds=definite --error-exitcode=99 --num-callers=40 \
  --suppressions="$here/qt-x11.supp" --gen-suppressions=all --log-file="$vglog" \
  "$program" >"$tmp/program.log" 2>&1 </dev/null &
vg_pid=$!
remember "-$vg_pid"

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
