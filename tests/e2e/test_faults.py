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
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import time

TITLE = "ОБЫКНОВЕННЫЕ ДРОБИ"
QUICK_EXIT = 1.0  # s, from the signal or the lost server to the program's end
LOCALE_VARS = re.compile(r"^(LANG|LANGUAGE|LC_[A-Z_]+)$")
HERE = os.path.dirname(os.path.abspath(__file__))
# The machine's fonts without the Liberation families.
NO_LIBERATION = os.path.join(HERE, "..", "window", "fixtures", "no-liberation-fonts.conf")
X_TOOL = {"import": "/usr/bin/import", "convert": "/usr/bin/convert"}  # not a stand-in on PATH

# Window coordinates of the answer buttons 1 and 2 and of the bar above each.
ANSWER = {1: (322, 432), 2: (362, 432)}
BAR = {1: (321, 413), 2: (361, 413)}
# Verdict colours as the lesson draws them; a 16-bit display may round them.
RED, GREEN = (255, 0, 0), (0, 255, 0)
COLOUR_TOLERANCE = 16


class Failure(Exception):
    pass


def run(*cmd, env=None, timeout=10):
    res = subprocess.run(cmd, capture_output=True, text=True, timeout=timeout, env=env)
    if res.returncode != 0:
        raise Failure(f"{' '.join(cmd)} failed ({res.returncode}): {res.stderr.strip()}")
    return res.stdout


def poll(what, probe, timeout):
    end = time.monotonic() + timeout
    while True:
        got = probe()
        if got:
            return got
        if time.monotonic() > end:
            raise Failure(f"timed out after {timeout} s waiting for {what}")
        time.sleep(0.1)


def tool_env(display):
    # xdotool and xprop read and print the title in the locale's encoding.
    return dict(os.environ, DISPLAY=display, LC_ALL="C.UTF-8")


class PrivateX:
    """An X server of this test's own, which it may kill; no window manager."""

    def __init__(self, home, screen="1280x1024x24"):
        read_fd, write_fd = os.pipe()
        # -displayfd: the server takes the first free display itself and says
        # which, so it cannot collide with a session starting beside it.
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", screen,
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_fd,), stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=open(os.path.join(home, "xvfb.log"), "w"))
        os.close(write_fd)
        try:
            number = b""
            end = time.monotonic() + 20
            os.set_blocking(read_fd, False)
            while not number.endswith(b"\n"):
                if self.proc.poll() is not None or time.monotonic() > end:
                    raise Failure("private Xvfb did not start")
                try:
                    chunk = os.read(read_fd, 16)
                except BlockingIOError:
                    time.sleep(0.05)
                    continue
                if not chunk:
                    raise Failure("private Xvfb did not name its display")
                number += chunk
        finally:
            os.close(read_fd)
        self.display = ":" + number.decode().strip()

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.wait(timeout=10)


class Program:
    def __init__(self, path, home, display, locale, extra_env=None, deferred=False):
        env = {k: v for k, v in os.environ.items()
               if not k.startswith("QT_") and not LOCALE_VARS.match(k)}
        env.update(locale)
        env.update(extra_env or {})
        runtime = os.path.join(home, "runtime")
        os.mkdir(runtime, 0o700)
        env.update(
            DISPLAY=display,
            QT_QPA_PLATFORM="xcb",
            HOME=home,
            XDG_CONFIG_HOME=os.path.join(home, "config"),
            XDG_DATA_HOME=os.path.join(home, "data"),
            XDG_CACHE_HOME=os.path.join(home, "cache"),
            XDG_RUNTIME_DIR=runtime,
        )
        self.path, self.env, self.home, self.display = path, env, home, display
        self.cwd = os.path.join(home, "cwd")  # where a core dump would land
        os.mkdir(self.cwd)
        self.err = open(os.path.join(home, "stderr.log"), "w+")
        self.proc = None
        self.wid = None
        if not deferred:  # else the case starts it when its stage is set
            self.start()

    def start(self):
        self.proc = subprocess.Popen(
            [self.path], env=self.env, cwd=self.cwd, stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=self.err,
            # Allow a core, so that a crash would leave one to see.
            preexec_fn=lambda: resource.setrlimit(
                resource.RLIMIT_CORE, (resource.RLIM_INFINITY, resource.RLIM_INFINITY)))

    def stderr(self):
        self.err.flush()
        self.err.seek(0)
        return self.err.read()

    def find_window(self, timeout=30):
        def probe():
            if self.proc.poll() is not None:
                raise Failure(f"program exited with {self.proc.returncode} before showing a window")
            # By process, not title: a garbled title is what some cases look for.
            res = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.proc.pid)],
                                 capture_output=True, text=True, timeout=10,
                                 env=tool_env(self.display))
            return res.stdout.split()

        wids = poll("a visible window of the program", probe, timeout)
        if len(wids) != 1:
            raise Failure(f"expected one visible window, found {wids}")
        self.wid = wids[0]
        return self.wid

    def titles(self):
        """{property: text} of WM_NAME and _NET_WM_NAME, as a window manager reads them."""
        out = run("xprop", "-id", self.wid, "WM_NAME", "_NET_WM_NAME", env=tool_env(self.display))
        return dict(re.findall(r'^(\w+)\([\w]+\) = "(.*)"$', out, re.M))

    def wait_exit(self, timeout):
        """The exit code and the seconds it took, or a Failure past timeout."""
        start = time.monotonic()
        try:
            rc = self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"program still running {timeout} s later")
        return rc, time.monotonic() - start

    def close(self):
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self.err.close()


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


def root_window_prop(display, name):
    res = subprocess.run(["xprop", "-root", name], capture_output=True, text=True, timeout=10,
                         env=tool_env(display))
    return res.stdout if res.returncode == 0 else ""


def window_prop(p, name):
    res = subprocess.run(["xprop", "-id", p.wid, name], capture_output=True, text=True, timeout=10,
                         env=tool_env(p.display))
    return res.stdout if res.returncode == 0 else ""


def wm_check_window(display):
    m = re.search(r"window id # (0x[0-9a-f]+)", root_window_prop(display, "_NET_SUPPORTING_WM_CHECK"))
    return m.group(1) if m else None


class WindowManager:
    """A window manager on the case's own X server, with a private home and settings."""

    COMMANDS = {
        "openbox": ["openbox", "--sm-disable"],
        "icewm": ["icewm"],
    }

    def __init__(self, name, display, home, replace=False):
        before = wm_check_window(display)
        wm_home = tempfile.mkdtemp(prefix=f"{name}-", dir=home)
        env = dict(tool_env(display), HOME=wm_home, XDG_CONFIG_HOME=os.path.join(wm_home, "config"))
        cmd = self.COMMANDS[name] + (["--replace"] if replace else [])
        self.name = name
        self.proc = subprocess.Popen(cmd, env=env, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        poll(f"{name} to announce itself", lambda: wm_check_window(display) not in (None, before), 20)
        # A window manager announces itself before it manages windows: wait until it frames one.
        end = time.monotonic() + 20
        while True:
            probe = subprocess.Popen(["xmessage", "-title", "fd-wm-probe", "-fn", "fixed", "probe"],
                                     env=tool_env(display), stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
            try:
                framed = self._framed(display)
            finally:
                probe.kill()
                probe.wait()
            if framed:
                return
            if time.monotonic() > end:
                raise Failure(f"{name} does not frame windows")

    @staticmethod
    def _framed(display, timeout=3):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            # By title: xmessage does not say its process.
            res = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^fd-wm-probe$"],
                                 capture_output=True, text=True, timeout=10, env=tool_env(display))
            for wid in res.stdout.split():
                extents = subprocess.run(["xprop", "-id", wid, "_NET_FRAME_EXTENTS"],
                                         capture_output=True, text=True, timeout=10,
                                         env=tool_env(display)).stdout
                if "=" in extents:
                    return True
            time.sleep(0.1)
        return False

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.wait(timeout=10)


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
            expect_above_a_raised_window(p)
            close_by(p, case["close"])
        finally:
            second.stop()
    finally:
        first.stop()


def framed_and_above(p):
    viewable = "IsViewable" in run("xwininfo", "-id", p.wid, env=tool_env(p.display))
    framed = "=" in window_prop(p, "_NET_FRAME_EXTENTS")
    above = "_NET_WM_STATE_ABOVE" in window_prop(p, "_NET_WM_STATE")
    return viewable and framed and above


def expect_above_a_raised_window(p):
    other = subprocess.Popen(["xmessage", "-title", "fd-other", "-fn", "fixed", "-geometry", "+400+300",
                              "a window raised over the lesson"],
                             env=tool_env(p.display), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        wid = poll("the other window", lambda: subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", "^fd-other$"], capture_output=True,
            text=True, timeout=10, env=tool_env(p.display)).stdout.split(), 10)[0]
        run("xdotool", "windowactivate", "--sync", wid, "windowraise", wid, env=tool_env(p.display))
        time.sleep(0.3)
        stacking = root_window_prop(p.display, "_NET_CLIENT_LIST_STACKING")
        ids = [int(w, 16) for w in re.findall(r"0x[0-9a-f]+", stacking)]
        if int(p.wid) not in ids or int(wid) not in ids:
            raise Failure(f"both windows should be in the stacking list: {stacking.strip()}")
        if ids.index(int(p.wid)) < ids.index(int(wid)):
            raise Failure("the lesson window went below a window raised over it")
    finally:
        other.kill()
        other.wait()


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
