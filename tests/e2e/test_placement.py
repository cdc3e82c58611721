#!/usr/bin/env python3
"""Where the window opens on the screens a school has: a projector, a netbook
under a panel, a laptop scaled up. Each case has an X server and openbox of its own.

Run on its own:  python3 -m pytest test_placement.py --program P --artifacts DIR
The whole frame is inside the work area and centred on it: on a screen too
small for the window the form is drawn smaller, in proportion, so every control
is on screen; on a screen that holds it, it has its full size. A screenshot of
each case is left in DIR.
"""

import shutil
import signal
import subprocess

import pytest

import harness
from harness import CLIENT_SIZE, NEEDED_ON_SCREEN, Failure, PrivateX, WindowManager, poll, run, tool_env, work_area

TOLERANCE = 1  # px, for rounding at fractional scales


def add_panel(display, screen, height):
    """A bottom panel: any window that reserves the strip, as a desktop's taskbar does."""
    w, h = screen
    proc = subprocess.Popen(["xmessage", "-title", "fd-panel", "-fn", "fixed",
                             "-geometry", f"{w}x{height}+0+{h - height}", "panel"],
                            env=tool_env(display), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wid = poll("the panel", lambda: harness.find_windows("fd-panel", display), 10)[0]
    run("xprop", "-id", wid, "-f", "_NET_WM_STRUT_PARTIAL", "32c", "-set", "_NET_WM_STRUT_PARTIAL",
        f"0,0,0,{height},0,0,0,0,0,0,0,{w - 1}", env=tool_env(display))
    poll("the work area to leave out the panel", lambda: work_area(display)[3] == h - height, 10)
    return proc


def check_case(p, case):
    scale = case["scale"]
    ax, ay, aw, ah = work_area(p.display)
    p.find_window()
    full = tuple(round(v * scale) for v in CLIENT_SIZE)
    seen = {}

    def settled():
        seen["extents"] = p.frame_extents()
        seen["client"] = p.geometry()
        if not seen["extents"]:
            return False
        left, right, top, bottom = seen["extents"]
        x, y, w, h = seen["client"]
        outer = (x - left, y - top, w + left + right, h + top + bottom)
        seen["outer"] = outer
        want = (ax + (aw - outer[2]) // 2, ay + (ah - outer[3]) // 2)
        return all(abs(a - b) <= TOLERANCE + 1 for a, b in zip(outer[:2], want))

    try:
        poll("the window centred", settled, 10)
    except Failure:
        raise Failure(f"work area {(ax, ay, aw, ah)}: frame {seen.get('outer')} (client {seen.get('client')}, "
                      f"extents {seen.get('extents')}), expected centred")
    x, y, w, h = seen["client"]
    if case["full"] and (w, h) != full:
        raise Failure(f"client {w}x{h}, expected the full {full[0]}x{full[1]}")
    if not case["full"] and not (w < full[0] and abs(h / w - full[1] / full[0]) < 0.01):
        raise Failure(f"client {w}x{h}, expected smaller than {full[0]}x{full[1]} and in proportion")
    off = harness.off_area(seen["outer"], (ax, ay, aw, ah))
    if off:
        raise Failure(f"the frame {seen['outer']} is off the work area {(ax, ay, aw, ah)} by {off}")
    # The frame inside holds every control; these are the ones a pupil needs most.
    drawn = w / CLIENT_SIZE[0]
    for name, rect in NEEDED_ON_SCREEN.items():
        if harness.off_area(harness.on_screen(rect, (x, y), drawn), (ax, ay, aw, ah)):
            raise Failure(f"{name} is off the work area {(ax, ay, aw, ah)}")
    p.screenshot("screen", window="root")
    print(f"{case['name']}: client {w}x{h}, frame {seen['outer']} centred in work area {(ax, ay, aw, ah)}")


# Each case: the screen, the panel's height (0: none), Qt's scale factor, and
# whether the window keeps its full size there.
CASES = [
    dict(name="800x600", screen=(800, 600), panel=0, scale=1, full=False),
    dict(name="640x480", screen=(640, 480), panel=0, scale=1, full=False),
    dict(name="1024x600-panel-24", screen=(1024, 600), panel=24, scale=1, full=False),
    dict(name="1024x600-panel-40", screen=(1024, 600), panel=40, scale=1, full=False),
    dict(name="1024x768", screen=(1024, 768), panel=0, scale=1, full=True),
    dict(name="1366x768-scale-1.25", screen=(1366, 768), panel=0, scale=1.25, full=True),
    dict(name="1366x768-scale-1.5", screen=(1366, 768), panel=0, scale=1.5, full=False),
]


@pytest.fixture
def screen(request):
    """The case's own X server with openbox, and its panel where it has one."""
    case = request.node.callspec.params["case"]
    home = harness.make_home("fd-placement-")
    xserver = wm = panel = None
    try:
        xserver = PrivateX(home, "{}x{}x24".format(*case["screen"]))
        wm = WindowManager("openbox", xserver.display, home)
        if case["panel"]:
            panel = add_panel(xserver.display, case["screen"], case["panel"])
        yield xserver.display, home
    finally:
        if panel:
            panel.kill()
            panel.wait()
        for server in (wm, xserver):
            if server:
                server.stop()
        shutil.rmtree(home, ignore_errors=True)


@pytest.mark.parametrize("case", CASES, ids=[c["name"] for c in CASES])
def test_placement(screen, launch, case):
    display, home = screen
    env = {"QT_SCALE_FACTOR": str(case["scale"])} if case["scale"] != 1 else {}
    p = launch(display=display, env=env, locale={"LANG": "C.UTF-8"}, home=home, name=f"placement-{case['name']}")
    check_case(p, case)
    p.proc.send_signal(signal.SIGTERM)
    p.expect_exit(5, "SIGTERM")
