#!/usr/bin/env python3
"""The program in GNOME's and KDE's Wayland sessions, headless: mutter and
kwin_wayland, each with XWayland, on a session bus of their own.

Run on its own (it starts its own compositor), for one desktop:
    python3 -m pytest test_wayland_desktops.py -k gnome|kde --program P --artifacts DIR
Started as a desktop starts it (WAYLAND_DISPLAY and DISPLAY set, no Qt
platform chosen), the window maps through XWayland, centred, above a window
raised over it, and «закрыть» exits 0; a screenshot of it is left in
DIR. With QT_QPA_PLATFORM=wayland it maps as a native Wayland window
and exits 0 when asked to stop.
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import time

import pytest

import harness
from harness import CLIENT_SIZE, Failure, poll
from window_cases import CLOSE_BUTTON

SCREEN = (1366, 768)  # a school laptop's
CENTRE_TOLERANCE = 2  # px; frames of odd size round either way
START_WAIT = 40  # s; a loaded machine is slow to start a compositor and XWayland

SESSIONS = {
    # mutter runs the command after it with WAYLAND_DISPLAY and DISPLAY set.
    "gnome": dict(binary="mutter", desktop="GNOME",
                  cmd=["--wayland", "--headless", "--virtual-monitor", "{w}x{h}", "--"]),
    # kwin_wayland carries a file capability (cap_sys_resource) that exec
    # refuses in some containers; a plain copy runs, but only under its own
    # name, which kwin's Qt platform plugin checks.
    # kwin takes screenshots only for programs whose desktop entry names its
    # interface; in a test's own session it is told to take them for anyone.
    "kde": dict(binary="kwin_wayland", desktop="KDE", copy=True, screenshots=True,
                env={"KWIN_SCREENSHOT_NO_PERMISSION_CHECKS": "1"},
                cmd=["--virtual", "--xwayland", "--width", "{w}", "--height", "{h}"]),
}


def python_with_gi():
    """The real path of a Python that has PyGObject (the distribution's), or None."""
    for candidate in ("/usr/bin/python3", sys.executable, shutil.which("python3")):
        if candidate and subprocess.run([candidate, "-c", "import gi"], capture_output=True).returncode == 0:
            return os.path.realpath(candidate)
    return None


class Session:
    """A headless compositor with XWayland; the environment it gives the
    programs it starts is read from a child of its own."""

    def __init__(self, name, home):
        kind = SESSIONS[name]
        self.name, self.home, self.desktop = name, home, kind["desktop"]
        binary = shutil.which(kind["binary"])
        if not binary:
            raise Failure(f"{kind['binary']} not found (bash scripts/deps.sh test)")
        if kind.get("copy"):
            os.mkdir(os.path.join(home, "bin"))
            binary = shutil.copy(binary, os.path.join(home, "bin", kind["binary"]))
        self.shooter = python_with_gi() if kind.get("screenshots") else None
        env_file = os.path.join(home, "session.env")
        # The compositor's first program: it writes down its environment and
        # waits for the compositor to end (kwin starts it outside its own process
        # group, so stopping the session does not reach it). A script, as kwin
        # would take a "-c" for an option of its own.
        child = os.path.join(home, "first-program")
        with open(child, "w") as f:
            f.write(f'#!/bin/sh\nenv -0 > "{env_file}.part" && mv "{env_file}.part" "{env_file}" || exit 1\n'
                    'while kill -0 "$PPID" 2>/dev/null; do sleep 0.5; done\n')
        os.chmod(child, 0o755)
        env = {k: v for k, v in harness.clean_env().items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY") and not k.startswith("DBUS_")}
        env.update(harness.home_env(home), GSETTINGS_BACKEND="memory", NO_AT_BRIDGE="1")
        env.update(kind.get("env", {}))
        self.log_path = os.path.join(home, "compositor.log")
        cmd = [a.format(w=SCREEN[0], h=SCREEN[1]) for a in kind["cmd"]]
        self.proc = subprocess.Popen(["dbus-run-session", "--", binary, *cmd, child], env=env,
                                     stdin=subprocess.DEVNULL, stdout=open(self.log_path, "w"),
                                     stderr=subprocess.STDOUT, start_new_session=True)

        def started():
            if self.proc.poll() is not None:
                raise Failure(f"{kind['binary']} exited with {self.proc.returncode}:\n{self.log()}")
            return os.path.exists(env_file)

        poll(f"{kind['binary']} to start its session", started, START_WAIT)
        with open(env_file, "rb") as f:
            given = dict(v.split("=", 1) for v in f.read().decode().split("\0") if "=" in v)
        missing = [k for k in ("WAYLAND_DISPLAY", "DISPLAY") if not given.get(k)]
        if missing:
            raise Failure(f"{kind['binary']} started its session without {', '.join(missing)}")
        # What a desktop's session gives the programs it starts.
        self.env = {k: given[k] for k in ("WAYLAND_DISPLAY", "DISPLAY", "XAUTHORITY") if given.get(k)}
        self.env.update(XDG_SESSION_TYPE="wayland", XDG_CURRENT_DESKTOP=self.desktop)
        self.display = given["DISPLAY"]
        self.bus = given.get("DBUS_SESSION_BUS_ADDRESS")
        if "XAUTHORITY" in self.env:
            os.environ["XAUTHORITY"] = self.env["XAUTHORITY"]  # for the X tools this test runs
        poll("the X window manager on XWayland", lambda: harness.wm_check_window(self.display), START_WAIT)

    def screenshot(self, path):
        """A picture of the whole session where the compositor gives one; else why not."""
        if not SESSIONS[self.name].get("screenshots"):
            return ("none: XWayland is rootless here, so its root window holds no picture, and the "
                    "compositor offers no screenshot to a plain client")
        if not self.shooter:
            return "none: no Python with PyGObject (python3-gi) to ask kwin for one"
        res = subprocess.run([self.shooter, os.path.join(harness.HERE, "kwin_screenshot.py"), path],
                             env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS=self.bus or ""),
                             capture_output=True, text=True, timeout=30)
        if res.returncode != 0:
            raise Failure(f"screenshot of the session failed: {res.stderr.strip()}")
        return None

    def log(self):
        with open(self.log_path, errors="replace") as f:
            return f.read()

    def stop(self):
        harness.stop_group(self.proc)


def check_on_xwayland(session, p, artifacts):
    p.find_window(START_WAIT)
    state = p.prop("_NET_WM_STATE")
    x, y, w, h = p.geometry()
    left, right, top, bottom = p.frame_extents()
    ax, ay, aw, ah = harness.work_area(session.display)
    outer = (x - left, y - top, w + left + right, h + top + bottom)
    off = (outer[0] + outer[2] / 2 - (ax + aw / 2), outer[1] + outer[3] / 2 - (ay + ah / 2))
    print(f"  client {(x, y, w, h)}, frame extents {(left, right, top, bottom)}, work area {(ax, ay, aw, ah)}, "
          f"off-centre by {off}")
    print(f"  {state.strip()}")
    print(f"  {p.prop('_NET_WM_ALLOWED_ACTIONS').strip()}")
    if (w, h) != CLIENT_SIZE:
        raise Failure(f"client {w}x{h}, expected {CLIENT_SIZE}")
    if any(abs(d) > CENTRE_TOLERANCE for d in off):
        raise Failure(f"frame {outer} off-centre by {off} in the work area {(ax, ay, aw, ah)}")
    if "_NET_WM_STATE_ABOVE" not in state:
        raise Failure("_NET_WM_STATE lacks _NET_WM_STATE_ABOVE")
    why_not = []

    def shoot():
        why_not.append(session.screenshot(os.path.join(artifacts, f"wayland-{session.name}-xwayland.png")))

    harness.expect_above_a_raised_window(p, shoot)
    print("  stays above an X window activated and raised over it")
    # XWayland is rootless: its root window holds no picture, the window does.
    print(f"  screenshot of the window: {p.screenshot('window')}")
    print(f"  screenshot of the session: {why_not[0] or 'wayland-' + session.name + '-xwayland.png'}")
    p.click(CLOSE_BUTTON)
    p.expect_exit(5, "«закрыть»")
    print("  «закрыть»: exit code 0")


def check_native(session, p, artifacts):
    harness.wait_for_wayland_window(p, START_WAIT, session.display)
    print("  a titled xdg_toplevel, configured by the compositor and drawn")
    # What the window could ask for there: xdg-shell has no request to place a
    # window or keep it above; a fixed size goes as min = max, and the frame
    # is the compositor's only where it offers server-side decorations.
    log = p.output()
    sizes = sorted(set(re.findall(r"xdg_toplevel@\d+\.(set_(?:min|max)_size\(\d+, \d+\))", log)))
    decorations = sorted(set(re.findall(r"\b(zxdg_decoration_manager_v1|org_kde_kwin_server_decoration_manager)\b",
                                        log)))
    print(f"  size requests: {', '.join(sizes) or 'none'}; "
          f"server-side decorations offered: {', '.join(decorations) or 'none (Qt draws its own title bar)'}")
    time.sleep(1)  # drawn, but perhaps not yet shown
    why_not = session.screenshot(os.path.join(artifacts, f"wayland-{session.name}-native.png"))
    print(f"  screenshot of the session: {why_not or 'wayland-' + session.name + '-native.png'}")
    p.proc.send_signal(signal.SIGTERM)
    p.expect_exit(5, "SIGTERM")
    print("  exit code 0 after SIGTERM")


CASES = [
    dict(name="xwayland-by-default", platform=None, check=check_on_xwayland),
    dict(name="wayland-when-asked", platform="wayland", env={"WAYLAND_DEBUG": "client"}, check=check_native),
]


@pytest.fixture(scope="module", params=SESSIONS)
def session(request):
    """One desktop's session, shared by its cases."""
    home = harness.make_home(f"fd-wayland-{request.param}-")
    s = None
    try:
        s = Session(request.param, home)
        print(f"{request.param}: {SESSIONS[request.param]['binary']}, "
              f"WAYLAND_DISPLAY={s.env['WAYLAND_DISPLAY']}, XWayland on {s.display}")
        yield s
    except Failure:
        if s is None and os.path.exists(os.path.join(home, "compositor.log")):
            with open(os.path.join(home, "compositor.log"), errors="replace") as f:
                print("compositor log (end):\n" + f.read()[-3000:])
        raise
    finally:
        if s:
            s.stop()
        shutil.rmtree(home, ignore_errors=True)


@pytest.mark.parametrize("case", CASES, ids=[c["name"] for c in CASES])
def test_desktop(session, launch, artifacts, case):
    p = launch(display=session.display, env=dict(session.env, **case.get("env", {})),
               locale={"LANG": "C.UTF-8"}, home=session.home, platform=case["platform"],
               name=f"wayland-{session.name}-{case['name']}")
    try:
        case["check"](session, p, artifacts)
    except Failure:
        print("compositor log (end):\n" + session.log()[-3000:])
        raise
