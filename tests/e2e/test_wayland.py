#!/usr/bin/env python3
"""The program in a Wayland session: weston (headless) with XWayland.

Run on its own (it starts its own compositor):
    python3 -m pytest test_wayland.py --program P --artifacts DIR
With no platform chosen the window goes to XWayland, where it is placed; a
platform the user chose is kept, and the window is a native Wayland one, as it
is without an X server.
"""

import os
import re
import shutil
import signal
import subprocess

import pytest

import harness
from harness import CLIENT_SIZE, TITLE, Failure, poll

SCREEN_SIZE = (1920, 1080)
# weston's X window manager does not say its frame's size; the caption is well under this.
CENTRE_TOLERANCE = 40  # px


class Weston:
    """A headless weston with XWayland, on a socket and runtime directory of its own."""

    def __init__(self, home):
        self.home = home
        self.runtime = os.path.join(home, "runtime")
        self.log_path = os.path.join(home, "weston.log")
        self.socket = "fd-wayland"
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env.update(harness.home_env(home))
        self.proc = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--use-pixman", "--xwayland",
             f"--socket={self.socket}", f"--width={SCREEN_SIZE[0]}", f"--height={SCREEN_SIZE[1]}",
             "--idle-time=0", f"--log={self.log_path}"],
            env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT,
            start_new_session=True)

        def display():
            if self.proc.poll() is not None:
                raise Failure(f"weston exited with {self.proc.returncode}: {self.log()}")
            m = re.search(r"xserver listening on display (:\d+)", self.log())
            return m.group(1) if m else None

        self.display = poll("weston's X server", display, 20)
        poll("weston's socket", lambda: os.path.exists(os.path.join(self.runtime, self.socket)), 10)

    def log(self):
        try:
            with open(self.log_path, errors="replace") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def stop(self):
        harness.stop_group(self.proc)


def check_on_xwayland(weston, p):
    wid = poll("the window on XWayland", lambda: harness.find_windows(TITLE, weston.display), 20)[0]
    centred = tuple((s - c) // 2 for s, c in zip(SCREEN_SIZE, CLIENT_SIZE))
    seen = []

    def placed():
        x, y, w, h = harness.geometry(wid, weston.display)
        at, size = (x, y), (w, h)
        seen[:] = [at, size]
        return size == CLIENT_SIZE and all(abs(a - c) <= CENTRE_TOLERANCE for a, c in zip(at, centred))

    try:
        poll("the window centred", placed, 5)
    except Failure:
        raise Failure(f"window at {seen[0]}, size {seen[1]}; expected {CLIENT_SIZE} at about {centred}")


def check_native(weston, p):
    harness.wait_for_wayland_window(p, 20, weston.display)


# Each case: the platform asked for, whether there is an X server, and what must follow.
CASES = [
    dict(name="xwayland-by-default", platform=None, x=True, check=check_on_xwayland),
    dict(name="wayland-when-asked", platform="wayland", x=True, check=check_native),
    dict(name="wayland-without-x", platform=None, x=False, check=check_native),
]


@pytest.fixture
def weston(request):
    if missing := [tool for tool in ("weston", "Xwayland", "xdotool", "xwininfo") if not shutil.which(tool)]:
        pytest.fail(f"missing {', '.join(missing)} (Debian: weston xwayland xdotool x11-utils qt6-wayland)")
    home = harness.make_home("fd-wayland-")
    w = None
    try:
        w = Weston(home)
        yield w
    finally:
        if w:
            if getattr(request.node, "fd_failed", True):
                print("weston log (end):\n" + w.log()[-2000:])
            w.stop()
        shutil.rmtree(home, ignore_errors=True)


@pytest.mark.parametrize("case", CASES, ids=[c["name"] for c in CASES])
def test_wayland(weston, launch, case):
    # The client's protocol log (WAYLAND_DEBUG) goes to its output, where the checks read it.
    env = {"WAYLAND_DISPLAY": weston.socket, "XDG_SESSION_TYPE": "wayland", "WAYLAND_DEBUG": "client",
           "DISPLAY": weston.display if case["x"] else None}
    p = launch(display=weston.display if case["x"] else None, env=env, locale={"LC_ALL": "C.UTF-8"},
               home=weston.home, platform=case["platform"])
    case["check"](weston, p)
    p.proc.send_signal(signal.SIGTERM)
    p.expect_exit(5, "SIGTERM")
