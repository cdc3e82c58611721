#!/usr/bin/env bash
# Runs one command in a private X session (Xvfb 1920x1080 + a window manager)
# and exits with the command's exit code. Everything started here is stopped on
# exit.
#   [FD_WM=NAME] [FD_SCREEN=WxH] xsession.sh COMMAND [ARGS...]
# FD_WM picks the window manager (openbox, icewm, fluxbox, xfwm4, metacity,
# mutter, kwin, marco, muffin), openbox if unset; "none" runs the command on
# the bare X server. FD_SCREEN is the screen's size, 1920x1080 if unset.
# The session is the end-to-end harness's (harness.py), which needs only
# Python's standard library.
exec python3 -B "$(dirname "${BASH_SOURCE[0]}")/harness.py" "$@"
