#!/usr/bin/env bash
# Runs one command beside the real Orca screen reader, whose speech is written
# to a file instead of a sound card, and exits with the command's exit code.
# Run it inside xsession.sh:
#   xsession.sh bash orca_session.sh COMMAND [ARGS...]
# The command gets the session in its environment (private D-Bus session bus,
# HOME, XDG dirs, a Russian locale) and:
#   FD_SPEECH          the file Orca's speech is appended to, a piece of text a
#                      line, once that piece has been said to its end
#   FD_SPEECH_STARTED  every piece as it starts, cut short or not
#   FD_ORCA_LOG        Orca's debug log, line by line as Orca writes it
#   FD_ORCA_PID        Orca's process
# Everything started here is stopped on exit; xsession.sh stops this whole
# process group too, should this script itself be killed.
set -euo pipefail

log() { echo "orca_session: $*" >&2; }
die() { log "$*"; exit 1; }
(($# > 0)) || die "usage: orca_session.sh COMMAND [ARGS...]"
[[ -n "${DISPLAY:-}" ]] || die "no DISPLAY: run me inside xsession.sh"

# The packages scripts/deps.sh installs for the test set; without them this
# test fails rather than skips, so a machine that lacks them is noticed.
missing=()
for tool in orca speech-dispatcher dbus-daemon localedef; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
generic=/usr/lib/speech-dispatcher-modules/sd_generic
[[ -x "$generic" ]] || missing+=("$generic")
[[ -r /usr/share/i18n/locales/ru_RU ]] || missing+=("ru_RU locale sources")
((${#missing[@]} == 0)) ||
  die "missing ${missing[*]}: install orca speech-dispatcher locales (bash scripts/deps.sh test)"

tmp=$(mktemp -d -t fd-orca.XXXXXX)
bus_pid='' speechd_pid='' orca_pid='' cmd_pid=''

# stop PID [SECONDS]: TERM, then KILL after SECONDS (default 5).
stop() {
  local pid=$1 tenths=$((${2:-5} * 10)) i
  [[ -n "$pid" ]] || return 0
  kill -- "$pid" 2>/dev/null || return 0
  for ((i = 0; i < tenths; i++)); do
    kill -0 -- "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -9 -- "$pid" 2>/dev/null || true
  # Braces, so bash's own "Killed" notice goes where wait's errors go.
  { wait "$pid"; } 2>/dev/null || true
}

# Shows what the session said about itself; for when it did not come up.
show_logs() {
  local f
  for f in "$tmp"/log/*; do
    [[ -s "$f" ]] || continue
    echo "----- ${f##*/} (last 40 lines)" >&2
    tail -n 40 "$f" >&2
  done
}

# The process group of PID, from /proc (procps need not be installed).
pgrp_of() {
  local line _ pgrp
  read -r line 2>/dev/null </proc/"$1"/stat || return 1
  # The fields after the command name, which may hold spaces, in parentheses.
  read -r _ _ pgrp _ <<<"${line##*) }"
  echo "$pgrp"
}
# What else is left in this script's process group: services the buses
# started (the accessibility bus and its registry), speech modules.
group_rest() {
  local stat pid
  for stat in /proc/[0-9]*/stat; do
    pid=${stat#/proc/}; pid=${pid%/stat}
    [[ "$pid" != "$$" && "$pid" != "$BASHPID" && "$(pgrp_of "$pid")" == "$$" ]] && echo "$pid"
  done
  return 0
}

cleanup() {
  local rc=$?
  trap - EXIT TERM INT HUP
  # The command first, then Orca. Orca's handler for TERM is Python code,
  # which runs only when an event wakes Orca up; an idle Orca sleeps through
  # it, so it is killed soon after. Its log is line-buffered: nothing is lost.
  # (Their stderr away: bash reports a child killed by a signal there.)
  stop "$cmd_pid" 2>/dev/null
  stop "$orca_pid" 3 2>/dev/null
  stop "$speechd_pid" 2>/dev/null; stop "$bus_pid" 2>/dev/null
  local pid
  # Only if this script leads its group, as under xsession.sh: else the group
  # is the caller's.
  if [[ "$(pgrp_of $$)" == "$$" ]]; then
    for pid in $(group_rest); do stop "$pid" 2>/dev/null; done
  fi
  if [[ -n "${FD_ORCA_KEEP:-}" ]]; then
    log "kept $tmp"
  else
    rm -rf "$tmp"
  fi
  exit "$rc"
}
source "$(dirname "${BASH_SOURCE[0]}")/session_helpers.sh"
on_exit cleanup

mkdir -p "$tmp"/{home,config,data,cache,locale,speechd/modules,log,bin}
mkdir -m 700 "$tmp/runtime"
speech=$tmp/speech.txt started=$tmp/speech-started.txt
: >"$speech"; : >"$started"

# --- locale ---------------------------------------------------------------
# Orca speaks in the language of its locale. A private copy compiled here
# needs no root and leaves the machine's locales alone.
localedef -i ru_RU -f UTF-8 "$tmp/locale/ru_RU.UTF-8" >"$tmp/log/localedef.log" 2>&1 ||
  { show_logs; die "could not compile the ru_RU.UTF-8 locale"; }

# Nothing of the caller's desktop may leak in: not its buses, not its settings.
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS SPEECHD_ADDRESS SPEECHD_HOST SPEECHD_PORT \
  SPEECHD_SOCKET SPEECHD_CMD XDG_SESSION_TYPE XDG_CURRENT_DESKTOP WAYLAND_DISPLAY
while IFS= read -r var; do unset "$var"; done < <(compgen -e | grep -E '^(QT_|GTK_|GNOME_|LC_)' || true)
export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data \
  XDG_CACHE_HOME=$tmp/cache XDG_RUNTIME_DIR=$tmp/runtime
# Given to the processes started below, not set in this shell: bash would
# try to load the locale itself before it knows LOCPATH.
locale_env=(LOCPATH="$tmp/locale" LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 LANGUAGE=ru)
# GSettings in memory: no dconf service to start or to remember anything.
export GSETTINGS_BACKEND=memory

# --- D-Bus session bus ----------------------------------------------------
# Not --fork: a forked daemon leaves this process group, and the cleanup.
dbus-daemon --session --nofork --print-address=1 >"$tmp/bus-address" 2>"$tmp/log/dbus.log" </dev/null &
bus_pid=$!
# (The file may not be there yet: the daemon's shell creates it.)
has_line() { [[ "$(wc -l 2>/dev/null <"$1")" -gt 0 ]]; }
wait_for 20 has_line "$tmp/bus-address" || { show_logs; die "dbus-daemon printed no address"; }
address=$(head -n1 "$tmp/bus-address")
export DBUS_SESSION_BUS_ADDRESS=$address

# --- speech: speech-dispatcher with a module that only writes the text -----
# The generic module hands each piece of text to a shell command, $DATA
# quoted by the module for the single quotes around it. It opens a sound
# device even so: ALSA's null device takes that.
# Each piece "takes" FD_SPEAK_TIME seconds to say: it goes to speech-started
# at once and to the speech file only when that time is up. A piece that Orca
# cuts short (it stops speech on a key press or a newly active window) is
# killed in between, so the speech file holds what a pupil heard to the end.
export FD_SPEECH=$speech FD_SPEECH_STARTED=$started FD_SPEAK_TIME=${FD_SPEAK_TIME:-0.2}
[[ "$FD_SPEAK_TIME" =~ ^[0-9]+(\.[0-9]+)?$ ]] || die "FD_SPEAK_TIME must be seconds, not '$FD_SPEAK_TIME'"
cat >"$tmp/bin/say" <<'SH'
#!/bin/sh
printf '%s\n' "$1" >>"$FD_SPEECH_STARTED"
sleep "$FD_SPEAK_TIME"
printf '%s\n' "$1" >>"$FD_SPEECH"
SH
chmod +x "$tmp/bin/say"
cat >"$tmp/speechd/speechd.conf" <<EOF
LogLevel 3
LogDir "$tmp/log"
Timeout 0
AudioOutputMethod "alsa"
AudioALSADevice "null"
DefaultLanguage "ru"
DefaultModule fdrecord
AddModule "fdrecord" "sd_generic" "$tmp/speechd/modules/fdrecord.conf"
EOF
cat >"$tmp/speechd/modules/fdrecord.conf" <<EOF
GenericExecuteSynth "'$tmp/bin/say' \\'\$DATA\\'"
# Without a charset for the language the module recodes Cyrillic to '?'.
GenericLanguage "ru" "ru" "utf-8"
GenericLanguage "en" "en" "utf-8"
AddVoice "ru" "MALE1" "ru"
AddVoice "en" "MALE1" "en"
DefaultVoice "ru"
EOF
sock=$tmp/runtime/speechd.sock
# Orca's client library would start a dispatcher of its own, with the
# machine's configuration, if it found none: make that fail instead.
export SPEECHD_ADDRESS=unix_socket:$sock SPEECHD_CMD=/bin/false
env "${locale_env[@]}" speech-dispatcher --run-single --timeout 0 --config-dir "$tmp/speechd" \
  --communication-method unix_socket --socket-path "$sock" --pid-file "$tmp/speechd.pid" \
  >"$tmp/log/speechd.out" 2>&1 </dev/null &
speechd_pid=$!
wait_for 20 test -S "$sock" || { show_logs; die "speech-dispatcher did not open $sock"; }

# --- Orca -----------------------------------------------------------------
# Orca refuses to start while the user has another Orca anywhere (it asks
# pgrep), and --replace would kill that one: a developer's own screen reader.
# So its pgrep sees no other Orca; the one it could see is not on our buses.
real_pgrep=$(command -v pgrep || echo false)
cat >"$tmp/bin/pgrep" <<EOF
#!/bin/sh
case " \$* " in *" -x orca "*) exit 1 ;; esac
exec '$real_pgrep' "\$@"
EOF
chmod +x "$tmp/bin/pgrep"
mkdir -p "$tmp/data/orca"
# The settings the test depends on, spelled out though most are Orca's
# defaults; there is no braille display or sound card to use.
cat >"$tmp/data/orca/user-settings.conf" <<'EOF'
{
  "general": {},
  "profiles": {"default": {
    "profile": ["Default", "default"],
    "enableSpeech": true,
    "speechServerFactory": "speechdispatcherfactory",
    "enableBraille": false,
    "enableKeyEcho": true,
    "enableSound": false
  }},
  "pronunciations": {},
  "keybindings": {}
}
EOF
# Orca writes its debug log through a block buffer, so the log would end
# kilobytes short of the moment a test fails, and be lost if Orca is killed.
# It runs unchanged, from its own script, but with that log line-buffered.
cat >"$tmp/bin/orca-line-buffered.py" <<'PY'
import builtins, runpy, sys
script, log = sys.argv[1], sys.argv[2]
real_open = builtins.open
def open_line_buffered(file, mode="r", buffering=-1, *args, **kwargs):
    if file == log and "w" in mode:
        buffering = 1
    return real_open(file, mode, buffering, *args, **kwargs)
builtins.open = open_line_buffered
sys.argv = [script, "--debug-file=" + log]
runpy.run_path(script, run_name="__main__")
PY
orca=$(command -v orca)
# Orca's own interpreter, which has its modules; not the first python3 on PATH.
orca_python=$(sed -n '1s/^#![[:space:]]*//p' "$orca")
[[ -x "${orca_python%% *}" ]] || die "cannot tell which Python runs $orca: $(head -n1 "$orca")"
export FD_ORCA_LOG=$tmp/log/orca-debug.log
# shellcheck disable=SC2086 # the interpreter line may carry options
env "${locale_env[@]}" PATH="$tmp/bin:$PATH" $orca_python "$tmp/bin/orca-line-buffered.py" \
  "$orca" "$FD_ORCA_LOG" >"$tmp/log/orca.out" 2>&1 </dev/null &
orca_pid=$!
export FD_ORCA_PID=$orca_pid
# Orca says it has started; once that is in the speech file, the chain from
# Orca through speech-dispatcher to the file works.
orca_spoke() {
  kill -0 "$orca_pid" 2>/dev/null || { show_logs; die "orca exited"; }
  has_line "$speech"
}
wait_for 90 orca_spoke || { show_logs; die "orca said nothing within 90 s"; }
log "orca is up after $SECONDS s: $(head -n1 "$speech")"

# --- the command ----------------------------------------------------------
env "${locale_env[@]}" "$@" &
cmd_pid=$!
rc=0
wait "$cmd_pid" || rc=$?
cmd_pid=''
exit "$rc"
