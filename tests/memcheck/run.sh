#!/usr/bin/env bash
# Runs the program under valgrind memcheck in a private X session (Xvfb +
# openbox, from tests/e2e/xsession.sh), answers two tasks, runs the stopwatch
# and closes the window with Alt+F4. Passes when the program exits 0 with no
# memory error and no definite leak outside the suppressions in qt-x11.supp.
#   run.sh PROGRAM
# VALGRIND may name the valgrind binary.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
die() { echo "memcheck: $*" >&2; exit 1; }
(($# == 1)) || die "usage: run.sh PROGRAM"
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
[[ -x "$program" ]] || die "$1 is not an executable"
command -v "${VALGRIND:-valgrind}" >/dev/null || die "valgrind not found; install the Debian package valgrind"
exec bash "$here/../e2e/xsession.sh" bash "$here/session.sh" "$program"
