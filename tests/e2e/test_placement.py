#!/usr/bin/env python3
"""Where the window opens on the screens a school has: a projector, a netbook
under a panel, a laptop scaled up. Each case has an X server and openbox of its own.

Run on its own:  python3 -m pytest test_placement.py --program P --artifacts DIR
Where the whole frame fits the work area it is centred; where it does not, its
left edge and caption bar sit at the work area's left and top, so the lesson's
controls are on screen. A screenshot of each case is left in DIR.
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
    want_size = tuple(round(v * scale) for v in CLIENT_SIZE)
    seen = {}

    def settled():
        seen["extents"] = p.frame_extents()
        seen["client"] = p.geometry()
        if not seen["extents"] or seen["client"][2:] != want_size:
            return False
        left, right, top, bottom = seen["extents"]
        x, y, w, h = seen["client"]
        outer = (x - left, y - top, w + left + right, h + top + bottom)
        seen["outer"] = outer
        if outer[2] <= aw and outer[3] <= ah:
            seen["expected"] = "centred"
            want = (ax + (aw - outer[2]) // 2, ay + (ah - outer[3]) // 2)
        else:
            seen["expected"] = "at the work area's top left"
            want = (ax, ay)
        return all(abs(a - b) <= TOLERANCE + 1 for a, b in zip(outer[:2], want))

    try:
        poll("the window placed", settled, 10)
    except Failure:
        raise Failure(f"work area {(ax, ay, aw, ah)}: frame {seen.get('outer')} (client {seen.get('client')}, "
                      f"extents {seen.get('extents')}), expected {want_size} {seen.get('expected')}")
    x, y = seen["client"][:2]
    for name, (lx, ly, lw, lh) in NEEDED_ON_SCREEN.items():
        r = (x + lx * scale, y + ly * scale, (lx + lw) * scale + x, (ly + lh) * scale + y)
        if r[0] < ax or r[1] < ay or r[2] > ax + aw or r[3] > ay + ah:
            raise Failure(f"{name} is off the work area {(ax, ay, aw, ah)}: {r}")
    p.screenshot("screen", window="root")
    print(f"{case['name']}: {seen['expected']}, frame {seen['outer']} in work area {(ax, ay, aw, ah)}")


# Each case: the screen, the panel's height (0: none) and Qt's scale factor.
CASES = [
    dict(name="800x600", screen=(800, 600), panel=0, scale=1),
    dict(name="1024x600-panel-24", screen=(1024, 600), panel=24, scale=1),
    dict(name="1024x600-panel-40", screen=(1024, 600), panel=40, scale=1),
    dict(name="1366x768-scale-1.25", screen=(1366, 768), panel=0, scale=1.25),
    dict(name="1366x768-scale-1.5", screen=(1366, 768), panel=0, scale=1.5),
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
