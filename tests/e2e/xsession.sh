#!/usr/bin/env bash
# Runs one command in a private X session (Xvfb 1920x1080 + a window manager)
# and exits with the command's exit code. Everything started here is stopped on
# exit.
#   [FD_WM=NAME] [FD_SCREEN=WxH] xsession.sh COMMAND [ARGS...]
# FD_WM picks the window manager (openbox, icewm, fluxbox, xfwm4, metacity,
# mutter, kwin, marco, muffin), openbox if unset; "none" runs the command on
# the bare X server. FD_SCREEN is the screen's size, 1920x1080 if unset.
set -euo pipefail

# xdotool --name matches WM_NAME as a regex; Cyrillic titles need a UTF-8 locale.
export LC_ALL=C.UTF-8

log() { echo "xsession: $*" >&2; }
die() { log "$*"; exit 1; }
(($# > 0)) || die "usage: xsession.sh COMMAND [ARGS...]"

tmp=$(mktemp -d)
xvfb_pid='' wm_pid='' probe_pid='' cmd_pid='' watchdog_pid=''

# stop PID, or stop -GROUP for a whole process group; TERM first, then KILL.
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
  # Reverse start order; Xvfb last, so it removes its lock and socket.
  stop "$watchdog_pid"
  stop "${cmd_pid:+-$cmd_pid}"; stop "$probe_pid"; stop "${wm_pid:+-$wm_pid}"; stop "$xvfb_pid"
  rm -rf "$tmp"
  exit "$rc"
}
source "$(dirname "${BASH_SOURCE[0]}")/session_helpers.sh"
on_exit cleanup

# --- X server -------------------------------------------------------------
# Tests run in parallel, and two X servers starting on one display number at
# once can leave neither usable; so sessions pick and start one at a time.
# Other X servers are seen by their socket and lock file, or lose the start.
exec {pick_lock}>/tmp/.fd-xsession.lock
flock -w 60 "$pick_lock" || die "could not take /tmp/.fd-xsession.lock"
owns_display() {
  local n=$1
  kill -0 "$xvfb_pid" 2>/dev/null || return 2
  # The answer must come from our server, not one that won the race.
  [[ "$(tr -d ' \n' 2>/dev/null </tmp/.X"$n"-lock)" == "$xvfb_pid" ]] || return 1
  xdpyinfo -display ":$n" >/dev/null 2>&1
}

display=''
for n in $(seq 90 189); do
  [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
  # -noreset: a server that resets when its last client leaves (here the
  # readiness probe) refuses the next one for a moment.
  Xvfb ":$n" -screen 0 "${FD_SCREEN:-1920x1080}x24" -nolisten tcp -noreset >"$tmp/xvfb.log" 2>&1 {pick_lock}>&- &
  xvfb_pid=$!
  end=$((SECONDS + 20))
  while :; do
    rc=0; owns_display "$n" || rc=$?
    ((rc == 0)) && { display=":$n"; break 2; }
    ((rc == 2)) && break
    ((SECONDS < end)) || { cat "$tmp/xvfb.log" >&2; die "Xvfb :$n did not answer within 20 s"; }
    sleep 0.1
  done
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=''
done
flock -u "$pick_lock"
exec {pick_lock}>&-
[[ -n "$display" ]] || { cat "$tmp/xvfb.log" >&2 2>/dev/null || true; die "no free X display in :90..:189"; }
export DISPLAY=$display

# --- window manager -------------------------------------------------------
wm=${FD_WM:-openbox}
# Each window manager gets a home and config dirs of its own, so a user's
# settings cannot change the tests; GSettings keeps to the schemas' defaults
# (and is the same whether or not dconf is installed). GTK window managers
# would start an accessibility bus and announce it on the root window, where
# the program under test would find it: they are kept off it.
wm_home=$tmp/wm-home
mkdir -p "$wm_home/config" "$wm_home/data" "$wm_home/cache"
mkdir -m 700 "$wm_home/runtime"
wm_env=(HOME="$wm_home" XDG_CONFIG_HOME="$wm_home/config" XDG_DATA_HOME="$wm_home/data"
        XDG_CACHE_HOME="$wm_home/cache" XDG_RUNTIME_DIR="$wm_home/runtime"
        GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1)
case "$wm" in
  openbox) wm_cmd=(openbox --sm-disable) ;;
  icewm) wm_cmd=(icewm); wm_env+=(ICEWM_PRIVCFG="$wm_home/icewm") ;;
  fluxbox) wm_cmd=(fluxbox) ;; # writes its ~/.fluxbox into the private home
  # xfwm4 reads its settings through xfconfd, which the session bus starts;
  # metacity looks for services on it. A bus of their own, so that neither
  # reaches a user's session and the settings kept there.
  xfwm4) wm_cmd=(dbus-run-session -- xfwm4) ;;
  metacity) wm_cmd=(dbus-run-session -- metacity --sm-disable) ;;
  # The desktops' own: GNOME's, KDE Plasma's, MATE's and Cinnamon's, each
  # taking over the display as it does when a session starts it.
  mutter) wm_cmd=(dbus-run-session -- mutter --x11 --replace) ;;
  kwin) wm_cmd=(dbus-run-session -- kwin_x11 --replace) ;;
  marco) wm_cmd=(dbus-run-session -- marco --replace) ;;
  muffin) wm_cmd=(dbus-run-session -- muffin --replace) ;;
  none) wm_cmd=() ;;
  *) die "FD_WM=$wm: expected openbox, icewm, fluxbox, xfwm4, metacity, mutter, kwin, marco, muffin or none" ;;
esac
export FD_WM=$wm

if ((${#wm_cmd[@]})); then
  wm_bin=${wm_cmd[0]}
  [[ "$wm_bin" != dbus-run-session ]] || wm_bin=${wm_cmd[2]}
  command -v "$wm_bin" >/dev/null || die "$wm: $wm_bin not found (bash scripts/deps.sh test)"
  # In its own process group, so stopping it also stops the bus it started.
  setsid env "${wm_env[@]}" "${wm_cmd[@]}" >"$tmp/wm.log" 2>&1 &
  wm_pid=$!

  wm_announced() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
  wait_for 20 wm_announced || { cat "$tmp/wm.log" >&2; die "$wm did not start"; }

  # A window manager may announce itself before it manages windows, and a
  # window mapped in that gap may never appear. So map throw-away windows
  # until one is framed.
  probe_framed() {
    local wid
    wid=$(xdotool search --name '^fd-wm-probe$' 2>/dev/null | head -n1) || return 1
    [[ -n "$wid" ]] || return 1
    xprop -id "$wid" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '=' &&
      xwininfo -id "$wid" 2>/dev/null | grep -q 'IsViewable'
  }
  managed=''
  end=$((SECONDS + 30))
  while ((SECONDS < end)); do
    # "fixed" is built into the X server, so no font package is needed.
    xmessage -title fd-wm-probe -fn fixed probe >/dev/null 2>&1 &
    probe_pid=$!
    if wait_for 3 probe_framed; then managed=1; break; fi
    log "$wm has not framed a window yet; trying another"
    stop "$probe_pid"; probe_pid=''
  done
  stop "$probe_pid"; probe_pid=''
  [[ -n "$managed" ]] || { cat "$tmp/wm.log" >&2; die "$wm does not manage windows"; }
  kill -0 "$wm_pid" 2>/dev/null || { cat "$tmp/wm.log" >&2; die "$wm exited"; }
fi

# --- the command ----------------------------------------------------------
# In the background, so a TERM from a test timeout runs the cleanup at once;
# in its own process group, so the cleanup reaches whatever it started.
setsid "$@" &
cmd_pid=$!

# If this script is killed outright (KILL, as on a ctest timeout), nothing
# above runs: a watchdog then stops the session so no X server is left over.
(
  trap - EXIT TERM INT HUP
  while kill -0 $$ 2>/dev/null; do sleep 0.5; done
  kill -- "-$cmd_pid" ${wm_pid:+"-$wm_pid"} "$xvfb_pid"
  sleep 2
  kill -9 -- "-$cmd_pid" ${wm_pid:+"-$wm_pid"} "$xvfb_pid"
) >/dev/null 2>&1 &
watchdog_pid=$!

rc=0
wait "$cmd_pid" || rc=$?
cmd_pid=''
exit "$rc"
