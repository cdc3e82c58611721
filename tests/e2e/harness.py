"""What the end-to-end tests share: running the X tools, waiting for a state,
an isolated home for each program, the program itself, its window's geometry
and frame, and X servers and window managers of a test's own.

Import it from a test beside it:
    sys.dont_write_bytecode = True  # no cache beside the sources
    import harness
"""

import os
import re
import resource
import shutil
import signal
import subprocess
import tempfile
import time

TITLE = "ОБЫКНОВЕННЫЕ ДРОБИ"
CLIENT_SIZE = (1004, 542)
X_TOOL = {"import": "/usr/bin/import", "convert": "/usr/bin/convert"}  # not a stand-in on PATH
# What a pupil needs on any screen, as logical rectangles (x, y, w, h) in the
# client area: the task picture's left part, the four answers, «далее»,
# «закрыть», the three counters and the stopwatch.
NEEDED_ON_SCREEN = {
    "task picture": (21, 45, 40, 181),
    "answer 1": (16 + 292, 398 + 20, 28, 28),
    "answer 4": (16 + 408, 398 + 20, 28, 28),
    "далее": (16 + 606, 398 + 20, 118, 26),
    "закрыть": (16 + 606, 398 + 95, 118, 25),
    "counters": (760, 30, 231, 217),
    "stopwatch": (760, 398, 231, 129),
}
LOCALE_VARS = re.compile(r"^(LANG|LANGUAGE|LC_[A-Z_]+)$")


def on_screen(rect, client_at, scale=1.0):
    """A client-area rectangle (x, y, w, h) of the form drawn at `scale`, on the screen."""
    (x, y, w, h), (cx, cy) = rect, client_at
    return (cx + x * scale, cy + y * scale, w * scale, h * scale)


def off_area(rect, area):
    """How far the rectangle (x, y, w, h) reaches past the area's edges (left,
    top, right, bottom), or None where it is inside."""
    (x, y, w, h), (ax, ay, aw, ah) = rect, area
    past = (ax - x, ay - y, x + w - (ax + aw), y + h - (ay + ah))
    return past if max(past) > 0.5 else None  # half a pixel of rounding


class Failure(Exception):
    pass


class CommandFailed(Failure):
    """A tool failed; while polling that may just mean "not yet"."""


def tool_env(display=None):
    """The environment for the X tools: xdotool and xprop read and print the
    title in the locale's encoding, so a UTF-8 one."""
    env = dict(os.environ, LC_ALL="C.UTF-8")
    if display:
        env["DISPLAY"] = display
    return env


def run(*cmd, env=None, timeout=10, check=True):
    """A tool's stdout; a CommandFailed if it fails and check is set."""
    res = subprocess.run(cmd, capture_output=True, text=True, timeout=timeout, env=env)
    if check and res.returncode != 0:
        raise CommandFailed(f"{' '.join(cmd)} failed ({res.returncode}): {res.stderr.strip()}")
    return res.stdout


def poll(what, probe, timeout, every=0.1, retry=(), before=None):
    """Calls probe() until it returns something truthy; returns that. A tool
    failing (or an exception in retry) counts as "not yet"; before() runs
    ahead of each try (to pump events, say)."""
    end = time.monotonic() + timeout
    last = None
    while True:
        if before:
            before()
        try:
            last = probe()
            if last:
                return last
        except (CommandFailed, subprocess.SubprocessError, *retry) as e:
            last = e
        if time.monotonic() > end:
            raise Failure(f"timed out after {timeout} s waiting for {what} (last: {last!r})")
        time.sleep(every)


def settle(read, timeout=10, what="a settled geometry"):
    """Waits until read() gives the same twice, 0.3 s apart; returns it. For a
    window that a window manager is still placing, framing or resizing."""
    prev = [None]

    def settled():
        g = read()
        same, prev[0] = g == prev[0], g
        if not same:
            time.sleep(0.3)
        return g if same else None

    return poll(what, settled, timeout)


def stop_group(proc, grace=5):
    """Stops a process started with start_new_session and all it started: TERM, then KILL."""
    if proc.poll() is None:
        os.killpg(proc.pid, signal.SIGTERM)
        try:
            proc.wait(timeout=grace)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()


def make_home(prefix="fd-e2e-", parent=None):
    """A fresh home directory with a private runtime directory in it."""
    home = tempfile.mkdtemp(prefix=prefix, dir=parent)
    os.mkdir(os.path.join(home, "runtime"), 0o700)
    return home


def home_env(home):
    """HOME and the XDG directories in home, so nothing a previous run or the
    user saved can change this one."""
    return dict(HOME=home,
                XDG_CONFIG_HOME=os.path.join(home, "config"),
                XDG_DATA_HOME=os.path.join(home, "data"),
                XDG_CACHE_HOME=os.path.join(home, "cache"),
                XDG_RUNTIME_DIR=os.path.join(home, "runtime"))


def clean_env(locale=None):
    """The environment without Qt's settings, and with locale in place of the
    caller's locale if one is given."""
    env = {k: v for k, v in os.environ.items()
           if not k.startswith("QT_") and not (locale is not None and LOCALE_VARS.match(k))}
    env.update(locale or {})
    return env


def geometry(wid, display=None):
    """(x, y, width, height) of window wid ("root" for the root) on the screen."""
    out = run("xwininfo", *(["-root"] if wid == "root" else ["-id", str(wid)]), env=tool_env(display))

    def field(label):
        m = re.search(rf"^\s*{label}:\s*(-?\d+)", out, re.M)
        if not m:
            raise Failure(f"xwininfo shows no {label!r}:\n{out}")
        return int(m.group(1))

    return (field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height"))


def window_prop(wid, name, display=None):
    return run("xprop", "-id", str(wid), name, env=tool_env(display))


def root_prop(name, display=None):
    """xprop's line for a root window property; empty if xprop fails."""
    return run("xprop", "-root", name, env=tool_env(display), check=False)


def frame_extents(wid, display=None):
    """(left, right, top, bottom) of the window manager's frame, or None."""
    m = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", window_prop(wid, "_NET_FRAME_EXTENTS", display))
    return tuple(int(v) for v in m.groups()) if m else None


def work_area(display=None):
    """(x, y, w, h) of the first desktop's work area, or None where the window manager sets none."""
    m = re.search(r"= (\d+), (\d+), (\d+), (\d+)", root_prop("_NET_WORKAREA", display))
    return tuple(int(v) for v in m.groups()) if m else None


def find_windows(name, display=None, pid=None):
    """Visible windows titled exactly name (or of process pid, where name is None)."""
    how = ["--pid", str(pid)] if name is None else ["--name", f"^{name}$"]
    return run("xdotool", "search", "--onlyvisible", *how, env=tool_env(display), check=False).split()


class Program:
    """The program under test, started with a fresh home and on the xcb platform.

    display: the X server (DISPLAY by default); env: more variables; locale:
    {var: value} in place of the caller's locale; home: a directory to use
    (one of its own otherwise, removed on close); deferred: start() later;
    core: allow a core dump, which would land in self.cwd; stdout: False to
    keep only stderr in the log; platform: Qt's platform, None to let the
    program choose as it does on a desktop."""

    def __init__(self, path, display=None, env=None, locale=None, home=None, deferred=False, core=False,
                 stdout=True, platform="xcb"):
        self.path = os.path.abspath(path)
        self.own_home = home is None
        self.home = make_home() if home is None else home
        runtime = os.path.join(self.home, "runtime")
        if not os.path.isdir(runtime):
            os.mkdir(runtime, 0o700)
        self.display = display or os.environ.get("DISPLAY")
        self.env = clean_env(locale)
        self.env.update(QT_SCALE_FACTOR="1")
        if platform:
            self.env["QT_QPA_PLATFORM"] = platform
        self.env.update(env or {})
        self.env.update(home_env(self.home))
        if self.display:
            self.env["DISPLAY"] = self.display
        self.cwd = os.path.join(self.home, "cwd")
        os.makedirs(self.cwd, exist_ok=True)
        self.core, self.stdout = core, stdout
        self.log = open(os.path.join(self.home, "output.log"), "w+")
        self.proc = None
        self.wid = None
        self.seen = []  # what was observed, printed on failure
        if not deferred:  # else the case starts it when its stage is set
            self.start()

    def start(self):
        # With a core allowed, a crash would leave one to see.
        limit = (lambda: resource.setrlimit(resource.RLIMIT_CORE, (resource.RLIM_INFINITY,) * 2)) \
            if self.core else None
        self.proc = subprocess.Popen([self.path], env=self.env, cwd=self.cwd, stdin=subprocess.DEVNULL,
                                     stdout=self.log if self.stdout else subprocess.DEVNULL,
                                     stderr=self.log, preexec_fn=limit)

    def note(self, text):
        if not self.seen or self.seen[-1] != text:
            self.seen.append(text)

    def output(self):
        self.log.flush()
        self.log.seek(0)
        return self.log.read()

    def close(self):
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self.log.close()
        if self.own_home:
            shutil.rmtree(self.home, ignore_errors=True)

    def wait_exit(self, timeout):
        """The exit code and the seconds it took, or a Failure past timeout."""
        start = time.monotonic()
        try:
            rc = self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"program still running {timeout} s later")
        return rc, time.monotonic() - start

    # --- its window ---------------------------------------------------------

    def find_window(self, timeout=30, by_pid=False, framed=True):
        """Waits for the one visible window titled TITLE (or, by_pid, of this
        process: a garbled title is what some cases look for), then for its
        frame where framed and for it to stop moving."""
        def probe():
            if self.proc.poll() is not None:
                raise Failure(f"program exited with {self.proc.returncode} before showing a window")
            return find_windows(None if by_pid else TITLE, self.display, self.proc.pid)

        wids = poll("a visible window of the program" if by_pid else f'a visible window titled "{TITLE}"',
                    probe, timeout)
        if len(wids) != 1:
            raise Failure(f"expected one visible window, found {wids}")
        self.wid = wids[0]
        self.note(f"window {self.wid}")
        if framed:
            poll("_NET_FRAME_EXTENTS", self.frame_extents, 10)
            self.settle()
        return self.wid

    def geometry(self):
        """(x, y, width, height) of the client area on the screen."""
        return geometry(self.wid, self.display)

    def settle(self, timeout=10):
        """Waits until the client's geometry reads the same twice, 0.3 s apart; returns it."""
        return settle(self.geometry, timeout)

    def prop(self, name):
        return window_prop(self.wid, name, self.display)

    def frame_extents(self):
        return frame_extents(self.wid, self.display)


def expect_above_a_raised_window(p, while_raised=None):
    """Opens another window over the lesson, activates and raises it: the lesson
    must stay above it in the window manager's stacking order. while_raised()
    runs then, before the other window goes (to take a screenshot, say)."""
    other = subprocess.Popen(["xmessage", "-title", "fd-other", "-fn", "fixed", "-geometry", "+1000+550",
                              "a window raised over the lesson"],
                             env=tool_env(p.display), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        wid = poll("the other window", lambda: find_windows("fd-other", p.display), 10)[0]
        run("xdotool", "windowactivate", "--sync", wid, "windowraise", wid, env=tool_env(p.display))
        time.sleep(0.3)
        stacking = root_prop("_NET_CLIENT_LIST_STACKING", p.display)
        ids = [int(w, 16) for w in re.findall(r"0x[0-9a-f]+", stacking)]
        if int(p.wid) not in ids or int(wid) not in ids:
            raise Failure(f"both windows should be in the stacking list: {stacking.strip()}")
        if ids.index(int(p.wid)) < ids.index(int(wid)):
            raise Failure("the lesson window went below a window raised over it")
        if while_raised:
            while_raised()
    finally:
        other.kill()
        other.wait()


class PrivateX:
    """An X server of a test's own, which it may kill; no window manager."""

    def __init__(self, home, screen="1280x1024x24"):
        read_fd, write_fd = os.pipe()
        # -displayfd: the server takes the first free display itself and says
        # which, so it cannot collide with a session starting beside it.
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", screen, "-nolisten", "tcp", "-noreset"],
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


def wm_check_window(display):
    m = re.search(r"window id # (0x[0-9a-f]+)", root_prop("_NET_SUPPORTING_WM_CHECK", display))
    return m.group(1) if m else None


class WindowManager:
    """A window manager on a test's own X server, with a private home and settings."""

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
            for wid in find_windows("fd-wm-probe", display):
                try:
                    if frame_extents(wid, display):
                        return True
                except CommandFailed:
                    pass  # gone already
            time.sleep(0.1)
        return False

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.wait(timeout=10)
