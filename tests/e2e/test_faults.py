#!/usr/bin/env python3
"""The program under faults a user meets: asked to stop by a signal, its X
server gone, a locale that is not UTF-8.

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

    def __init__(self, home):
        read_fd, write_fd = os.pipe()
        # -displayfd: the server takes the first free display itself and says
        # which, so it cannot collide with a session starting beside it.
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24",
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
    def __init__(self, path, home, display, locale):
        env = {k: v for k, v in os.environ.items()
               if not k.startswith("QT_") and not LOCALE_VARS.match(k)}
        env.update(locale)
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
        self.display = display
        self.cwd = os.path.join(home, "cwd")  # where a core dump would land
        os.mkdir(self.cwd)
        self.err = open(os.path.join(home, "stderr.log"), "w+")
        self.proc = subprocess.Popen(
            [path], env=env, cwd=self.cwd, stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=self.err,
            # Allow a core, so that a crash would leave one to see.
            preexec_fn=lambda: resource.setrlimit(
                resource.RLIMIT_CORE, (resource.RLIM_INFINITY, resource.RLIM_INFINITY)))
        self.wid = None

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
        if self.proc.poll() is None:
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
]


def run_case(program, case):
    home = tempfile.mkdtemp(prefix="fd-faults-")
    xserver = p = None
    try:
        if case.get("private_x"):
            xserver = PrivateX(home)
            display = xserver.display
        else:
            display = os.environ["DISPLAY"]
        p = Program(program, home, display, case["locale"])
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
