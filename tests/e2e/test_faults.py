#!/usr/bin/env python3
"""The program under faults a user meets: asked to stop by a signal, its X
server gone, a locale that is not UTF-8, the Liberation fonts missing, a
16-bit display, the window manager replaced under it.

Run inside xsession.sh:  xsession.sh python3 -m pytest test_faults.py --program P --artifacts DIR
Every case starts the program afresh and is bounded in time; each failure
prints what the program wrote on stderr.
"""

import os
import re
import shutil
import signal

import pytest

import harness
from harness import TITLE, Failure, PrivateX, WindowManager, poll, run, tool_env
from window_cases import GREEN, RED, answer_button, indicator

QUICK_EXIT = 1.0  # s, from the signal or the lost server to the program's end
# The machine's fonts without the Liberation families.
NO_LIBERATION = os.path.join(harness.HERE, "..", "window", "fixtures", "no-liberation-fonts.conf")


def find_window(p):
    # By process, not title: a garbled title is what some cases look for.
    return p.find_window(by_pid=True, framed=False)


def titles(p):
    """{property: text} of WM_NAME and _NET_WM_NAME, as a window manager reads them."""
    out = run("xprop", "-id", p.wid, "WM_NAME", "_NET_WM_NAME", env=tool_env(p.display))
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
        p.close_by_key()  # openbox's close action
        p.expect_exit(5, how)
        return
    expect_quick_clean_exit(p, how)


def check_signal(p, case, xserver):
    find_window(p)
    close_by(p, case["close"])


def check_x_server_lost(p, case, xserver):
    find_window(p)
    xserver.proc.kill()
    xserver.proc.wait(timeout=10)
    rc, took = p.wait_exit(5)
    err = p.output()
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
    find_window(p)
    shown = titles(p)
    for prop in ("WM_NAME", "_NET_WM_NAME"):
        if shown.get(prop) != TITLE:
            raise Failure(f"{prop} is {shown.get(prop)!r}, expected {TITLE!r} (all: {shown})")
    close_by(p, case["close"])
    warned = [line for line in p.output().splitlines()
              if re.search(r"locale|encoding|codec|utf-?8", line, re.I)]
    if warned:
        raise Failure(f"warned about the locale: {warned}")


def check_fonts_missing(p, case, xserver):
    find_window(p)
    close_by(p, case["close"])
    lines = p.output().splitlines()
    if len(lines) != 1 or "Liberation Sans" not in lines[0]:
        raise Failure(f"expected one warning naming Liberation Sans on stderr, got {lines}")


def check_verdict_colours(p, case, xserver):
    find_window(p)
    depth = run("xwininfo", "-id", p.wid, env=tool_env(p.display))
    if not re.search(r"Depth: 16\b", depth):
        raise Failure(f"the window is not on a 16-bit visual: {depth}")
    seen = {}
    # Task 1 wants 2: a wrong answer first, then the right one.
    for answer, want in ((1, RED), (2, GREEN)):
        p.click(answer_button(answer))
        seen[answer] = p.wait_for_colour(indicator(answer), want)
    if sum(abs(a - b) for a, b in zip(seen[1], seen[2])) < 255:
        raise Failure(f"wrong and right look alike: {seen}")
    close_by(p, case["close"])


def check_wm_replaced(p, case, xserver):
    # The window manager the window was first framed by, on this case's own server.
    first = WindowManager(case["wm"][0], p.display, p.home)
    try:
        p.start()
        find_window(p)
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


@pytest.fixture
def home():
    path = harness.make_home("fd-faults-")
    yield path
    shutil.rmtree(path, ignore_errors=True)


@pytest.fixture
def xserver(request, home):
    """The case's own X server, where its row asks for one."""
    screen = request.node.callspec.params["case"].get("private_x")
    if not screen:
        yield None
        return
    x = PrivateX(home, screen) if isinstance(screen, str) else PrivateX(home)
    yield x
    x.stop()


@pytest.mark.parametrize("case", CASES, ids=[c["name"] for c in CASES])
def test_fault(home, xserver, launch, case):
    # Its stderr kept apart, a core allowed so that a crash would leave one to see.
    p = launch(display=xserver.display if xserver else None, env=case.get("env"), locale=case["locale"],
               home=home, deferred=case.get("deferred", False), core=True, stdout=False)
    case["check"](p, case, xserver)
