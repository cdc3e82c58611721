#!/usr/bin/env python3
"""The program in a Wayland session: weston (headless) with XWayland.

Run on its own (it starts its own compositor):  test_wayland.py PROGRAM
With no platform chosen the window goes to XWayland, where it is placed and can
stay above others; a platform the user chose is kept; without an X server it
still runs on Wayland.
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no cache beside the sources
import harness  # noqa: E402
from harness import CLIENT_SIZE, TITLE, Failure, poll  # noqa: E402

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

    def env(self, platform=None, x=True):
        env = harness.clean_env()
        env.update(harness.home_env(self.home))
        env.update(WAYLAND_DISPLAY=self.socket,
                   XDG_SESSION_TYPE="wayland", LC_ALL="C.UTF-8")
        if x:
            env["DISPLAY"] = self.display
        else:
            env.pop("DISPLAY", None)
        if platform:
            env["QT_QPA_PLATFORM"] = platform
        return env

    def stop(self):
        harness.stop_group(self.proc)


def x_windows(weston):
    return harness.find_windows(TITLE, weston.display)


def check_on_xwayland(weston, p):
    wid = poll("the window on XWayland", lambda: x_windows(weston), 20)[0]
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
    time.sleep(3)  # long enough to have failed, had it no platform
    if p.poll() is not None:
        raise Failure(f"program exited with {p.returncode}")
    if x_windows(weston):
        raise Failure("the window went to XWayland, not to the Wayland platform asked for")


# Each case: the environment the program starts in, and what must follow.
CASES = [
    dict(name="xwayland-by-default", platform=None, x=True, check=check_on_xwayland),
    dict(name="wayland-when-asked", platform="wayland", x=True, check=check_native),
    dict(name="wayland-without-x", platform=None, x=False, check=check_native),
]


def run_case(program, case):
    home = harness.make_home("fd-wayland-")
    weston = p = None
    err_path = os.path.join(home, "stderr.log")
    try:
        weston = Weston(home)
        with open(err_path, "w") as err:
            p = subprocess.Popen([program], env=weston.env(case["platform"], case["x"]),
                                 stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=err)
        case["check"](weston, p)
        p.send_signal(signal.SIGTERM)
        rc = p.wait(timeout=5)
        if rc != 0:
            raise Failure(f"exit code {rc} after SIGTERM, expected 0")
        print(f"{case['name']}: ok")
        return True
    except (Failure, subprocess.SubprocessError, OSError) as e:
        print(f"{case['name']}: FAILED: {e}")
        if os.path.exists(err_path):
            print("program stderr:\n" + open(err_path, errors="replace").read())
        if weston:
            print("weston log (end):\n" + weston.log()[-2000:])
        return False
    finally:
        if p and p.poll() is None:
            p.kill()
            p.wait()
        if weston:
            weston.stop()
        shutil.rmtree(home, ignore_errors=True)


def main():
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("terminated"))
    if len(sys.argv) != 2:
        sys.exit("usage: test_wayland.py PROGRAM")
    missing = [tool for tool in ("weston", "Xwayland", "xdotool", "xwininfo") if not shutil.which(tool)]
    if missing:
        sys.exit(f"missing {', '.join(missing)} (Debian: weston xwayland xdotool x11-utils qt6-wayland)")
    results = [run_case(os.path.abspath(sys.argv[1]), case) for case in CASES]
    sys.exit(0 if all(results) else 1)


if __name__ == "__main__":
    main()
