# What the shell scripts that set up a session share; source it.

# on_exit FUNCTION: runs FUNCTION on exit, also when stopped by a signal, with
# the exit code a shell gives for that signal.
on_exit() {
  trap "$1" EXIT
  trap 'exit 143' TERM
  trap 'exit 130' INT
  trap 'exit 129' HUP
}

# wait_for SECONDS COMMAND...: polls COMMAND every WAIT_EVERY seconds (0.1 if
# unset) until it succeeds, for up to SECONDS; fails if it never does.
wait_for() {
  local timeout=$1; shift
  local end=$((SECONDS + timeout))
  until "$@"; do
    ((SECONDS < end)) || return 1
    sleep "${WAIT_EVERY:-0.1}"
  done
}
