#!/usr/bin/env python3
"""The program under faults a user meets: asked to stop by a signal, its X
server gone, a locale that is not UTF-8, the Liberation fonts missing, a
16-bit display, the window manager replaced under it.

Run inside xsession.sh:  test_faults.py PROGRAM
Every case starts the program afresh and is bounded in time; all cases run,
and each failure prints what the program wrote.
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no cache beside the sources
import harness  # noqa: E402
from harness import TITLE, X_TOOL, Failure, PrivateX, WindowManager, poll, run, tool_env  # noqa: E402

QUICK_EXIT = 1.0  # s, from the signal or the lost server to the program's end
HERE = os.path.dirname(os.path.abspath(__file__))
# The machine's fonts without the Liberation families.
NO_LIBERATION = os.path.join(HERE, "..", "window", "fixtures", "no-liberation-fonts.conf")

# Window coordinates of the answer buttons 1 and 2 and of the bar above each.
ANSWER = {1: (322, 432), 2: (362, 432)}
BAR = {1: (321, 413), 2: (361, 413)}
# Verdict colours as the lesson draws them; a 16-bit display may round them.
RED, GREEN = (255, 0, 0), (0, 255, 0)
COLOUR_TOLERANCE = 16


class Program(harness.Program):
    """The program in a case's home, its stderr kept apart, a core allowed so
    that a crash would leave one to see."""

    def __init__(self, path, home, display, locale, extra_env=None, deferred=False):
        super().__init__(path, display=display, env=extra_env, locale=locale, home=home,
                         deferred=deferred, core=True, stdout=False)

    def stderr(self):
        return self.output()

    def find_window(self, timeout=30):
        # By process, not title: a garbled title is what some cases look for.
        return super().find_window(timeout, by_pid=True, framed=False)

    def titles(self):
        """{property: text} of WM_NAME and _NET_WM_NAME, as a window manager reads them."""
        out = run("xprop", "-id", self.wid, "WM_NAME", "_NET_WM_NAME", env=tool_env(self.display))
        return dict(re.findall(r'^(\w+)\([\w]+\) = "(.*)"$', out, re.M))


def expect_quick_clean_exit(p, how):
    rc, took = p.wait_exit(5)
    if rc != 0:
        raise Failure(f"after {how}: exit code {rc}, expected 0")
    if took > QUICK_EXIT:
        raise Failure(f"after {how}: took {took:.2f} s to exit, more than {QUICK_EXIT} s")


def close_by(p, how):
    if how == "sigterm":
        p.proc.send_signal(signal.SIGTERM)
    elif how == "sigint":
        p.proc.send_signal(signal.SIGINT)
    elif how == "alt+F4":
        # openbox's close action. Under load it may report the window active a
        # moment before it takes the key, so a press that went nowhere is repeated.
        for _ in range(3):
            run("xdotool", "windowactivate", "--sync", p.wid, "key", "alt+F4",
                env=tool_env(p.display))
            try:
                p.proc.wait(timeout=3)
                break
            except subprocess.TimeoutExpired:
                pass
        rc, _ = p.wait_exit(5)
        if rc != 0:
            raise Failure(f"after alt+F4: exit code {rc}, expected 0")
        return
    expect_quick_clean_exit(p, how)


def pixel(p, point):
    shot = os.path.join(os.path.dirname(p.cwd), "shot.png")
    run(X_TOOL["import"], "-silent", "-window", p.wid, shot, env=tool_env(p.display))
    out = run(X_TOOL["convert"], shot, "-crop", f"1x1+{point[0]}+{point[1]}", "-depth", "8", "txt:-")
    m = re.search(r"\((\d+),(\d+),(\d+)", out.splitlines()[-1])
    return tuple(int(v) for v in m.groups())


def near(rgb, want):
    return all(abs(a - b) <= COLOUR_TOLERANCE for a, b in zip(rgb, want))


def click(p, point):
    run("xdotool", "mousemove", "--window", p.wid, str(point[0]), str(point[1]), "click", "1",
        env=tool_env(p.display))


def check_signal(p, case, xserver):
    p.find_window()
    close_by(p, case["close"])


def check_x_server_lost(p, case, xserver):
    p.find_window()
    xserver.proc.kill()
    xserver.proc.wait(timeout=10)
    rc, took = p.wait_exit(5)
    err = p.stderr()
    if rc <= 0:
        what = f"killed by signal {-rc}" if rc < 0 else "exit code 0"
        raise Failure(f"after the X server died: {what}, expected a non-zero exit code")
    if took > QUICK_EXIT:
        raise Failure(f"after the X server died: took {took:.2f} s to exit, more than {QUICK_EXIT} s")
    lines = err.strip().splitlines()
    if len(lines) != 1:
        raise Failure(f"after the X server died: {len(lines)} lines on stderr, expected one")
    cores = [f for f in os.listdir(p.cwd) if f.startswith("core")]
    if cores:
        raise Failure(f"after the X server died: core dump {cores}")


def check_locale(p, case, xserver):
    p.find_window()
    titles = p.titles()
    for prop in ("WM_NAME", "_NET_WM_NAME"):
        if titles.get(prop) != TITLE:
            raise Failure(f"{prop} is {titles.get(prop)!r}, expected {TITLE!r} (all: {titles})")
    close_by(p, case["close"])
    warned = [line for line in p.stderr().splitlines()
              if re.search(r"locale|encoding|codec|utf-?8", line, re.I)]
    if warned:
        raise Failure(f"warned about the locale: {warned}")


def check_fonts_missing(p, case, xserver):
    p.find_window()
    close_by(p, case["close"])
    lines = p.stderr().splitlines()
    if len(lines) != 1 or "Liberation Sans" not in lines[0]:
        raise Failure(f"expected one warning naming Liberation Sans on stderr, got {lines}")


def check_verdict_colours(p, case, xserver):
    p.find_window()
    depth = run("xwininfo", "-id", p.wid, env=tool_env(p.display))
    if not re.search(r"Depth: 16\b", depth):
        raise Failure(f"the window is not on a 16-bit visual: {depth}")
    seen = {}
    # Task 1 wants 2: a wrong answer first, then the right one.
    for answer, want in ((1, RED), (2, GREEN)):
        click(p, ANSWER[answer])
        seen[answer] = poll(f"the bar over answer {answer} to turn {want}",
                            lambda: (lambda rgb: rgb if near(rgb, want) else None)(pixel(p, BAR[answer])), 5)
    if sum(abs(a - b) for a, b in zip(seen[1], seen[2])) < 255:
        raise Failure(f"wrong and right look alike: {seen}")
    close_by(p, case["close"])


def check_wm_replaced(p, case, xserver):
    # The window manager the window was first framed by, on this case's own server.
    first = WindowManager(case["wm"][0], p.display, p.home)
    try:
        p.start()
        p.find_window()
        poll("the window framed and on top", lambda: framed_and_above(p), 10)
        second = WindowManager(case["wm"][1], p.display, p.home, replace=True)
        try:
            first.proc.wait(timeout=10)  # it gives way
            poll(f"the window framed and on top again under {second.name}", lambda: framed_and_above(p), 10)
            harness.expect_above_a_raised_window(p)
            close_by(p, case["close"])
        finally:
            second.stop()
    finally:
        first.stop()


def framed_and_above(p):
    viewable = "IsViewable" in run("xwininfo", "-id", p.wid, env=tool_env(p.display))
    framed = "=" in p.prop("_NET_FRAME_EXTENTS")
    above = "_NET_WM_STATE_ABOVE" in p.prop("_NET_WM_STATE")
    return viewable and framed and above


# One row per fault: the locale the program starts in, the check that does the
# fault and judges the end, how the window is closed, and whether the program
# runs on an X server of the case's own (which the check may kill).
CASES = [
    dict(name="sigterm", locale={"LANG": "C.UTF-8"}, check=check_signal, close="sigterm"),
    dict(name="sigint", locale={"LANG": "C.UTF-8"}, check=check_signal, close="sigint"),
    dict(name="x-server-lost", locale={"LANG": "C.UTF-8"}, check=check_x_server_lost,
         private_x=True),
    dict(name="lang-c", locale={"LANG": "C"}, check=check_locale, close="alt+F4"),
    dict(name="lc-all-c", locale={"LANG": "C.UTF-8", "LC_ALL": "C"}, check=check_locale,
         close="sigterm"),
    dict(name="no-locale", locale={}, check=check_locale, close="alt+F4"),
    dict(name="no-liberation-fonts", locale={"LANG": "C.UTF-8"}, check=check_fonts_missing,
         close="alt+F4", env={"FONTCONFIG_FILE": NO_LIBERATION}),
    dict(name="16-bit-display", locale={"LANG": "C.UTF-8"}, check=check_verdict_colours,
         close="sigterm", private_x="1024x768x16"),
    dict(name="openbox-replaced", locale={"LANG": "C.UTF-8"}, check=check_wm_replaced,
         close="sigterm", private_x="1280x1024x24", wm=("openbox", "openbox"), deferred=True),
    dict(name="openbox-for-icewm", locale={"LANG": "C.UTF-8"}, check=check_wm_replaced,
         close="sigterm", private_x="1280x1024x24", wm=("openbox", "icewm"), deferred=True),
]


def run_case(program, case):
    home = tempfile.mkdtemp(prefix="fd-faults-")
    xserver = p = None
    try:
        if case.get("private_x"):
            xserver = PrivateX(home, case["private_x"]) if isinstance(case["private_x"], str) \
                else PrivateX(home)
            display = xserver.display
        else:
            display = os.environ["DISPLAY"]
        p = Program(program, home, display, case["locale"], case.get("env"),
                    deferred=case.get("deferred", False))
        case["check"](p, case, xserver)
        print(f"{case['name']}: ok")
        return True
    except (Failure, subprocess.SubprocessError) as e:
        print(f"{case['name']}: FAILED: {e}")
        if p:
            print("program stderr:\n" + p.stderr())
        return False
    finally:
        if p:
            p.close()
        if xserver:
            xserver.stop()
        shutil.rmtree(home, ignore_errors=True)


def main():
    # ctest's timeout sends TERM: unwind, so the program and any Xvfb are stopped too.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("terminated"))
    if len(sys.argv) != 2:
        sys.exit("usage: test_faults.py PROGRAM")
    results = [run_case(sys.argv[1], case) for case in CASES]
    sys.exit(0 if all(results) else 1)


if __name__ == "__main__":
    main()
