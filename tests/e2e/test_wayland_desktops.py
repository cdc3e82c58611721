#!/usr/bin/env python3
"""The program in GNOME's and KDE's Wayland sessions, headless: mutter and
kwin_wayland, each with XWayland, on a session bus of their own.

Run on its own (it starts its own compositor):
    test_wayland_desktops.py gnome|kde PROGRAM ARTIFACT_DIR
Started as a desktop starts it (WAYLAND_DISPLAY and DISPLAY set, no Qt
platform chosen), the window maps through XWayland, centred, above a window
raised over it, and «закрыть» exits 0; a screenshot of it is left in
ARTIFACT_DIR. With QT_QPA_PLATFORM=wayland it maps as a native Wayland window
and exits 0 when asked to stop.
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
from harness import CLIENT_SIZE, TITLE, X_TOOL, Failure, poll, run  # noqa: E402

SCREEN = (1366, 768)  # a school laptop's
CENTRE_TOLERANCE = 2  # px; frames of odd size round either way
CLOSE_BUTTON = (16 + 606 + 59, 398 + 95 + 12)  # «закрыть», client coordinates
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
HERE = os.path.dirname(os.path.abspath(__file__))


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
        res = subprocess.run([self.shooter, os.path.join(HERE, "kwin_screenshot.py"), path],
                             env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS=self.bus or ""),
                             capture_output=True, text=True, timeout=30)
        if res.returncode != 0:
            raise Failure(f"screenshot of the session failed: {res.stderr.strip()}")
        return None

    def log(self):
        with open(self.log_path, errors="replace") as f:
            return f.read()

    def program(self, path, platform=None, env=None):
        return harness.Program(path, display=self.display, env=dict(self.env, **(env or {})),
                               locale={"LANG": "C.UTF-8"}, home=self.home, platform=platform)

    def stop(self):
        harness.stop_group(self.proc)


def check_on_xwayland(session, p, artifacts):
    p.find_window(START_WAIT)
    state = p.prop("_NET_WM_STATE")
    x, y, w, h = p.geometry()
    left, right, top, bottom = p.frame_extents()
    ax, ay, aw, ah = harness.work_area(session.display) or (0, 0) + SCREEN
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
    shot = os.path.join(artifacts, f"wayland-{session.name}-window.png")
    run(X_TOOL["import"], "-silent", "-window", p.wid, shot, env=harness.tool_env(session.display))
    print(f"  screenshot of the window: {shot}")
    print(f"  screenshot of the session: {why_not[0] or 'wayland-' + session.name + '-xwayland.png'}")
    env = harness.tool_env(session.display)
    run("xdotool", "mousemove", "--window", p.wid, "--sync", *map(str, CLOSE_BUTTON), "click", "1", env=env)
    rc, _ = p.wait_exit(5)
    if rc != 0:
        raise Failure(f"«закрыть»: exit code {rc}, expected 0")
    print("  «закрыть»: exit code 0")


# The client's own protocol log (WAYLAND_DEBUG=client): a titled toplevel that
# the compositor configured and that then drew a buffer is a mapped window.
MAPPED = [re.compile(r"xdg_toplevel@\d+\.set_title\(\"" + re.escape(TITLE) + r"\"\)"),
          re.compile(r"xdg_surface@\d+\.configure\("),
          re.compile(r"wl_surface@\d+\.attach\(wl_buffer@\d+")]


def check_native(session, p, artifacts):
    def mapped():
        if p.proc.poll() is not None:
            raise Failure(f"program exited with {p.proc.returncode}")
        text, at = p.output(), 0
        for step in MAPPED:
            m = step.search(text, at)
            if not m:
                return False
            at = m.end()
        return True

    poll("a native Wayland window, configured and drawn", mapped, START_WAIT)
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
    if harness.find_windows(TITLE, session.display):
        raise Failure("the window went to XWayland, not to the Wayland platform asked for")
    time.sleep(1)  # drawn, but perhaps not yet shown
    why_not = session.screenshot(os.path.join(artifacts, f"wayland-{session.name}-native.png"))
    print(f"  screenshot of the session: {why_not or 'wayland-' + session.name + '-native.png'}")
    p.proc.send_signal(signal.SIGTERM)
    rc, _ = p.wait_exit(5)
    if rc != 0:
        raise Failure(f"exit code {rc} after SIGTERM, expected 0")
    print("  exit code 0 after SIGTERM")


CASES = [
    dict(name="xwayland-by-default", platform=None, check=check_on_xwayland),
    dict(name="wayland-when-asked", platform="wayland", env={"WAYLAND_DEBUG": "client"}, check=check_native),
]


def main():
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("terminated"))
    if len(sys.argv) != 4 or sys.argv[1] not in SESSIONS:
        sys.exit(f"usage: test_wayland_desktops.py {'|'.join(SESSIONS)} PROGRAM ARTIFACT_DIR")
    name, program, artifacts = sys.argv[1:]
    os.makedirs(artifacts, exist_ok=True)
    home = harness.make_home(f"fd-wayland-{name}-")
    session = None
    ok = True
    try:
        session = Session(name, home)
        print(f"{name}: {SESSIONS[name]['binary']}, WAYLAND_DISPLAY={session.env['WAYLAND_DISPLAY']}, "
              f"XWayland on {session.display}")
        for case in CASES:
            p = session.program(program, case["platform"], case.get("env"))
            try:
                case["check"](session, p, artifacts)
                print(f"{case['name']}: ok")
            except (Failure, subprocess.SubprocessError) as e:
                ok = False
                print(f"{case['name']}: FAILED: {e}")
                print("program output (end):\n" + p.output()[-3000:])
            finally:
                p.close()
    except (Failure, subprocess.SubprocessError, OSError) as e:
        ok = False
        print(f"{name}: FAILED: {e}")
    finally:
        if session:
            if not ok:
                print("compositor log (end):\n" + session.log()[-3000:])
            session.stop()
        shutil.rmtree(home, ignore_errors=True)
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
