"""What the end-to-end tests share, written once.

    import harness                      # from a test beside it (pytest puts this folder on sys.path)

The form (app/form.json, the one source of the window's geometry):
    TITLE, CLIENT_SIZE                  the window's title and client size
    control_rect(name)                  (x, y, w, h) of a control by objectName, in the client area
    control_center(name)                (x, y) of its centre, where a click goes
    NEEDED_ON_SCREEN                    what a pupil needs on any screen
    on_screen(rect, at, scale), off_area(rect, area)   a form rectangle drawn at a scale; how far off an area

Tools and waiting:
    run(*cmd), tool_env(display)        an X tool's stdout; CommandFailed when it fails
    poll(what, probe, timeout), settle(read)
    Failure                             what every check raises

The X server and its window manager:
    PrivateX(home, screen)              an Xvfb of a test's own, on a free display
    WindowManager(name, display, home)  a window manager on it, once it frames windows
    session(argv)                       a command in a session of its own (xsession.sh runs it)
    geometry, window_prop, root_prop, cardinals, frame_extents, work_area, find_windows

The program:
    Program(path, ...)                  started with a fresh home; find_window, click, key,
                                        screenshot, image, pixel, wait_for_colour, report, wait_exit
    Image.load(png)                     pixels of a screenshot; near(rgb, want) within COLOUR_TOLERANCE
    expect_above_a_raised_window(p)     the window stays above another raised over it
    wait_for_wayland_window(p)          the program's own protocol log shows a native Wayland window

Pupils' rounds, for the teacher's window:
    a_round(pupil, wrong_on)            a whole round of ten tasks, as the pupil's program records it
    write_round(folder, name, data)     put into a folder as that program puts it (a rename)

tests/e2e/conftest.py gives the pytest options and fixtures (--program, --artifacts,
--lesson, launch). This module needs only Python's standard library.
"""

import json
import os
import re
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
FORM_PATH = os.path.join(REPO, "app", "form.json")
ASSETS = os.path.join(REPO, "assets", "img")

TITLE = "ОБЫКНОВЕННЫЕ ДРОБИ"
X_TOOL = {"import": "/usr/bin/import", "convert": "/usr/bin/convert"}  # not a stand-in on PATH
# How far a channel of a screenshot may be from the colour the program drew:
# a 16-bit display rounds the verdict colours, and a glyph's edges are smoothed.
COLOUR_TOLERANCE = 40
LOCALE_VARS = re.compile(r"^(LANG|LANGUAGE|LC_[A-Z_]+)$")
# Qt's accessibility bridge on, as a screen reader's session has it.
ACCESSIBILITY_ON = {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_ACCESSIBILITY": "1"}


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


# --- the form ----------------------------------------------------------------

def _load_form():
    with open(FORM_PATH, encoding="utf-8") as f:
        return json.load(f)


FORM = _load_form()
CLIENT_SIZE = (FORM["window"]["width"], FORM["window"]["height"])


def control_rect(name):
    """(x, y, w, h) of the control objectName name in the client area (scale 1),
    its parents' positions added up."""
    controls = FORM["controls"]
    if name not in controls:
        raise Failure(f"{os.path.relpath(FORM_PATH, REPO)} has no control {name!r}")
    c = controls[name]
    x, y = c["x"], c["y"]
    parent = c.get("parent")
    while parent:
        p = controls[parent]
        x, y, parent = x + p["x"], y + p["y"], p.get("parent")
    return (x, y, c.get("width", 0), c.get("height", 0))  # 0 where its text sizes it


def control_center(name):
    x, y, w, h = control_rect(name)
    return (x + w // 2, y + h // 2)


def _left_part(name, width):
    x, y, _, h = control_rect(name)
    return (x, y, width, h)


def _span(first, last):
    """From the top left of one control to the bottom right of another."""
    x, y, _, _ = control_rect(first)
    lx, ly, lw, lh = control_rect(last)
    return (x, y, lx + lw - x, ly + lh - y)


# What a pupil needs on any screen: the task picture's left part, the four
# answers, «далее», «закрыть», the three counters and the stopwatch.
NEEDED_ON_SCREEN = {
    "task picture": _left_part("Img_zad", 40),
    "answer 1": control_rect("k1"),
    "answer 4": control_rect("k4"),
    "далее": control_rect("Btn_zd"),
    "закрыть": control_rect("Button2"),
    "counters": _span("GroupBox2", "GroupBox3"),
    "stopwatch": control_rect("GroupBox1"),
}


# --- tools and waiting -------------------------------------------------------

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


def focus(wid, display=None, click=None, timeout=60):
    """Waits until the X keyboard focus is window wid's, asking for it again each
    second, and from the second try clicking client point click if given. A window
    manager calls a window active before a program that answers WM_TAKE_FOCUS in its
    own time (Wine) has taken the focus, and not at all while it is still disabled
    behind a closing dialog: a key typed in between is lost."""
    env = tool_env(display)
    tries = 0

    def given():
        nonlocal tries
        if run("xdotool", "getwindowfocus", env=env).strip() == wid:
            return True
        tries += 1
        if click and tries > 1:
            run("xdotool", "mousemove", "--window", wid, "--sync", *map(str, click), "click", "1", env=env)
        run("xdotool", "windowactivate", wid, env=env, check=False)
        return False
    poll("the keyboard focus", given, timeout, every=1)


def settle(read, timeout=10, what="a settled geometry"):
    """Waits until read() gives the same twice, 0.3 s apart; returns it. For a
    window that a window manager is still placing, or a paused stopwatch."""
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


def read_log(f):
    """All that a log file opened "w+" holds so far."""
    f.flush()
    f.seek(0)
    return f.read()


def clean_env(locale=None):
    """The environment without Qt's settings, and with locale in place of the
    caller's locale if one is given."""
    env = {k: v for k, v in os.environ.items()
           if not k.startswith("QT_") and not (locale is not None and LOCALE_VARS.match(k))}
    env.update(locale or {})
    return env


# --- the X server's windows --------------------------------------------------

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


def cardinals(text):
    """The numbers of an xprop line: "NAME(CARDINAL) = 1, 2" or "NAME(WINDOW): window id # 0x1, 0x2"."""
    values = re.split(r"=|window id #", text, maxsplit=1)
    return [int(v, 0) for v in re.findall(r"-?(?:0x[0-9a-fA-F]+|\d+)", values[1])] if len(values) == 2 else []


def frame_extents(wid, display=None):
    """(left, right, top, bottom) of the window manager's frame, or None."""
    m = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", window_prop(wid, "_NET_FRAME_EXTENTS", display))
    return tuple(int(v) for v in m.groups()) if m else None


def work_area(display=None):
    """(x, y, w, h) of the current desktop's work area; the whole screen where
    the window manager sets none."""
    out = root_prop("_NET_WORKAREA", display)
    values = cardinals(out) if "=" in out else []
    if len(values) < 4:
        return (0, 0) + geometry("root", display)[2:]
    desktop = cardinals(root_prop("_NET_CURRENT_DESKTOP", display)) or [0]
    i = 4 * desktop[0] if 4 * desktop[0] + 4 <= len(values) else 0
    return tuple(values[i:i + 4])


def find_windows(name, display=None, pid=None):
    """Visible windows titled exactly name (or of process pid, where name is None)."""
    how = ["--pid", str(pid)] if name is None else ["--name", f"^{name}$"]
    return run("xdotool", "search", "--onlyvisible", *how, env=tool_env(display), check=False).split()


def wm_check_window(display):
    m = re.search(r"window id # (0x[0-9a-f]+)", root_prop("_NET_SUPPORTING_WM_CHECK", display))
    return m.group(1) if m else None


# --- pictures ------------------------------------------------------------------

def near(rgb, want, tolerance=COLOUR_TOLERANCE):
    return all(abs(a - b) <= tolerance for a, b in zip(rgb, want))


class Image:
    """An RGB picture read through convert as binary PPM."""

    def __init__(self, path, width, height, rgb):
        self.path, self.width, self.height, self.rgb = path, width, height, rgb

    @classmethod
    def load(cls, path):
        ppm = subprocess.run([X_TOOL["convert"], path, "-depth", "8", "ppm:-"],
                             capture_output=True, timeout=10, check=True).stdout
        # Binary PPM: "P6" width height maxval, whitespace-separated, then RGB bytes.
        m = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", ppm)
        if not m:
            raise Failure(f"unexpected image data from {path}")
        w, h = int(m.group(1)), int(m.group(2))
        rgb = ppm[m.end():m.end() + 3 * w * h]
        if len(rgb) != 3 * w * h:
            raise Failure(f"short image data from {path}")
        return cls(path, w, h, rgb)

    def pixel(self, point):
        return tuple(self.crop(point, (1, 1)))

    def crop(self, at, size):
        """The RGB bytes of the size[0] x size[1] rectangle at point at."""
        (x, y), (w, h) = at, size
        if not (0 <= x and x + w <= self.width and 0 <= y and y + h <= self.height):
            raise Failure(f"{w}x{h} at {at} is outside the {self.width}x{self.height} screenshot of {self.path}")
        return b"".join(self.rgb[3 * ((y + r) * self.width + x):3 * ((y + r) * self.width + x + w)]
                        for r in range(h))

    def count_near(self, area, colour):
        """How many pixels of area (x, y, w, h) are near colour."""
        x, y, w, h = area
        rgb = self.crop((x, y), (w, h))
        return sum(1 for i in range(0, len(rgb), 3) if near(rgb[i:i + 3], colour))


# --- the program ---------------------------------------------------------------

class Program:
    """The program under test, started with a fresh home and on the xcb platform.

    display: the X server (DISPLAY by default); args: its command line; env:
    more variables, None to unset one; locale: {var: value} in place of the
    caller's locale; home: a directory to use (one of its own otherwise,
    removed on close); deferred: start() later; core: allow a core dump,
    which would land in self.cwd; stdout: False to keep only stderr in the
    log; platform: Qt's platform, None to let the program choose as it does
    on a desktop; artifacts and name: where screenshots go and what they are
    called after (the home and "shot" otherwise)."""

    def __init__(self, path, display=None, args=(), env=None, locale=None, home=None, deferred=False,
                 core=False, stdout=True, platform="xcb", artifacts=None, name="shot"):
        self.path, self.args = os.path.abspath(path), list(args)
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
        if self.display:
            self.env["DISPLAY"] = self.display
        self.env.update(home_env(self.home))
        self.env.update(env or {})
        self.env = {k: v for k, v in self.env.items() if v is not None}
        self.cwd = os.path.join(self.home, "cwd")
        os.makedirs(self.cwd, exist_ok=True)
        self.artifacts, self.name = artifacts or self.home, name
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
        self.proc = subprocess.Popen([self.path, *self.args], env=self.env, cwd=self.cwd,
                                     stdin=subprocess.DEVNULL,
                                     stdout=self.log if self.stdout else subprocess.DEVNULL,
                                     stderr=self.log, preexec_fn=limit)

    def note(self, text):
        if not self.seen or self.seen[-1] != text:
            self.seen.append(text)

    def output(self):
        return read_log(self.log)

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

    def expect_exit(self, timeout, how):
        """Waits for the program to end with 0 after how."""
        rc, _ = self.wait_exit(timeout)
        if rc != 0:
            raise Failure(f"after {how}: exit code {rc}, expected 0")

    def report(self):
        """What a failed case needs shown: what was seen, the window while it is
        still there, and the program's output."""
        if self.seen:
            print("seen:\n  " + "\n  ".join(self.seen))
        if self.wid and self.proc and self.proc.poll() is None:
            try:
                print(f"screenshot: {self.screenshot('failure')}")
            except (Failure, subprocess.SubprocessError):
                pass
        print("program output:\n" + self.output())

    # --- its window ---------------------------------------------------------

    def find_window(self, timeout=30, by_pid=False, framed=True):
        """Waits for the one visible window titled TITLE (or, by_pid, of this
        process: a garbled title is what some cases look for), then, where
        framed, for its frame and for it to stop moving."""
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

    def click(self, point):
        """Clicks at client point; returns time.monotonic() just before and just after the click itself."""
        self.note(f"click at client {point}")
        env = tool_env(self.display)
        run("xdotool", "mousemove", "--window", self.wid, "--sync", str(point[0]), str(point[1]), env=env)
        before = time.monotonic()
        run("xdotool", "click", "1", env=env)
        return before, time.monotonic()

    def key(self, name):
        """Gives the window the keyboard and types key name."""
        self.note(f"key {name}")
        focus(self.wid, self.display)
        run("xdotool", "key", name, env=tool_env(self.display))

    def close_by_key(self, activate=True):
        """Alt+F4, the window manager's close action. Under load a window
        manager may report the window active a moment before it takes the key,
        so a press that went nowhere is repeated, as a user would."""
        for attempt in range(3):
            how = "windowactivate" if activate else "windowfocus"
            run("xdotool", how, "--sync", self.wid, timeout=5, check=False, env=tool_env(self.display))
            run("xdotool", "key", "alt+F4", env=tool_env(self.display))
            try:
                self.proc.wait(timeout=3)
                return
            except subprocess.TimeoutExpired:
                self.note(f"alt+F4 #{attempt + 1} did not close the window yet")

    def screenshot(self, what="shot", window=None):
        """A PNG of the window (or of window, "root" for the screen) in the artifacts."""
        path = os.path.join(self.artifacts, f"{self.name}-{what}.png")
        # Light compression: a desktop's noisy background takes seconds at the default.
        run(X_TOOL["import"], "-silent", "-window", window or self.wid, "-define", "png:compression-level=1",
            path, env=tool_env(self.display))
        return path

    def image(self, what="shot", window=None):
        return Image.load(self.screenshot(what, window))

    def pixel(self, point, what="shot"):
        return self.image(what).pixel(point)

    def wait_for_colour(self, point, want, shown=True, timeout=5):
        """Waits until the pixel at client point is near want (or, not shown, away from it)."""
        def probe():
            rgb = self.pixel(point)
            self.note(f"pixel {point} = {rgb}")
            return rgb if near(rgb, want) == shown else None
        return poll(f"pixel {point} {'near' if shown else 'away from'} {want}", probe, timeout)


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


# The client's own protocol log (WAYLAND_DEBUG=client): a titled toplevel that
# the compositor configured and that then drew a buffer is a mapped window.
WAYLAND_MAPPED = [re.compile(r"xdg_toplevel@\d+\.set_title\(\"" + re.escape(TITLE) + r"\"\)"),
                  re.compile(r"xdg_surface@\d+\.configure\("),
                  re.compile(r"wl_surface@\d+\.attach\(wl_buffer@\d+")]


def wait_for_wayland_window(p, timeout, x_display=None):
    """Waits until the program, started with WAYLAND_DEBUG=client, has a native
    Wayland window mapped; and, where there is an X server, none on it."""
    def mapped():
        if p.proc.poll() is not None:
            raise Failure(f"program exited with {p.proc.returncode}")
        text, at = p.output(), 0
        for step in WAYLAND_MAPPED:
            m = step.search(text, at)
            if not m:
                return False
            at = m.end()
        return True

    poll("a native Wayland window, titled, configured and drawn", mapped, timeout)
    if x_display and find_windows(TITLE, x_display):
        raise Failure("the window went to XWayland, not to the Wayland platform")


# --- X servers and window managers of a test's own -----------------------------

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
        """TERM first, so that the server removes its lock file and socket."""
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
        self.proc.wait(timeout=10)


class WindowManager:
    """A window manager on an X server of a test's own, with a private home and
    settings, once it frames windows. In a process group of its own, so that
    stopping it also stops the session bus it may have started."""

    # As a desktop's session starts each. xfwm4 reads its settings through
    # xfconfd, which the session bus starts, and metacity looks for services on
    # it: a bus of their own, so neither reaches a user's session and the
    # settings kept there. GNOME's, KDE Plasma's, MATE's and Cinnamon's take
    # over the display as they do when a session starts them.
    COMMANDS = {
        "openbox": ["openbox", "--sm-disable"],
        "icewm": ["icewm"],
        "fluxbox": ["fluxbox"],  # writes its ~/.fluxbox into the private home
        "xfwm4": ["dbus-run-session", "--", "xfwm4"],
        "metacity": ["dbus-run-session", "--", "metacity", "--sm-disable"],
        "mutter": ["dbus-run-session", "--", "mutter", "--x11", "--replace"],
        "kwin": ["dbus-run-session", "--", "kwin_x11", "--replace"],
        "marco": ["dbus-run-session", "--", "marco", "--replace"],
        "muffin": ["dbus-run-session", "--", "muffin", "--replace"],
    }
    START_WAIT = 30  # s; a loaded machine is slow to start a desktop's

    def __init__(self, name, display, home, replace=False):
        if name not in self.COMMANDS:
            raise Failure(f"window manager {name!r}: expected one of {', '.join(self.COMMANDS)} or none")
        cmd = self.COMMANDS[name] + (["--replace"] if replace and "--replace" not in self.COMMANDS[name] else [])
        binary = cmd[2] if cmd[0] == "dbus-run-session" else cmd[0]
        if not shutil.which(binary):
            raise Failure(f"{name}: {binary} not found (bash scripts/deps.sh test)")
        before = wm_check_window(display)
        wm_home = make_home(f"{name}-", home)
        # GSettings keeps to the schemas' defaults; GTK window managers would
        # start an accessibility bus and announce it on the root window, where
        # the program under test would find it: they are kept off it.
        env = dict(tool_env(display), **home_env(wm_home), GSETTINGS_BACKEND="memory", NO_AT_BRIDGE="1",
                   ICEWM_PRIVCFG=os.path.join(wm_home, "icewm"))
        self.name = name
        self.log_path = os.path.join(wm_home, "wm.log")
        self.proc = subprocess.Popen(cmd, env=env, stdin=subprocess.DEVNULL, stdout=open(self.log_path, "w"),
                                     stderr=subprocess.STDOUT, start_new_session=True)
        try:
            poll(f"{name} to announce itself", lambda: self._alive() and wm_check_window(display) not in (None, before),
                 self.START_WAIT)
            # A window manager may announce itself before it manages windows, and a
            # window mapped in that gap may never appear: map throw-away windows
            # until one is framed.
            end = time.monotonic() + self.START_WAIT
            while not self._frames_one(display):
                if time.monotonic() > end:
                    raise Failure(f"{name} does not frame windows")
            self._alive()
        except Failure as e:
            self.stop()
            raise Failure(f"{e}\n{self.log()}") from None

    def _alive(self):
        if self.proc.poll() is not None:
            raise Failure(f"{self.name} exited with {self.proc.returncode}")
        return True

    @staticmethod
    def _frames_one(display, timeout=3):
        # "fixed" is built into the X server, so no font package is needed.
        probe = subprocess.Popen(["xmessage", "-title", "fd-wm-probe", "-fn", "fixed", "probe"],
                                 env=tool_env(display), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            end = time.monotonic() + timeout
            while time.monotonic() < end:
                # By title: xmessage does not say its process.
                for wid in find_windows("fd-wm-probe", display):
                    try:
                        if frame_extents(wid, display) and "IsViewable" in run("xwininfo", "-id", wid,
                                                                                 env=tool_env(display)):
                            return True
                    except CommandFailed:
                        pass  # gone already
                time.sleep(0.1)
            return False
        finally:
            probe.kill()
            probe.wait()

    def log(self):
        with open(self.log_path, errors="replace") as f:
            return f.read()

    def stop(self):
        stop_group(self.proc)


# --- pupils' rounds, for the teacher's window ------------------------------------

def a_round(pupil, wrong_on=None):
    """A whole round of ten tasks of the built-in lesson, as a pupil's program
    records it; the task `wrong_on`, if given, answered wrong once first."""
    tasks = []
    for n in range(1, 11):
        picks = [{"shown": 2, "option": 2, "mistake": ""}] if n == wrong_on else []
        picks.append({"shown": 1, "option": 1, "mistake": ""})
        tasks.append({"number": n, "question": f"Какой является дробь {{{n + 7}/7}}?", "kind": "",
                      "picks": picks, "solved": True, "first_try": n != wrong_on, "seconds": 10.0})
    return {"format": 1, "program": "0.1.0",
            "lesson": {"topic": "Правильные и неправильные дроби", "id": "builtin:fractions", "tasks": 10},
            "pupil": {"name": pupil, "class": "5 Б"}, "computer": "PC-12",
            "started": "2026-12-14T10:15:02+03:00", "ended": "2026-12-14T10:16:42+03:00", "finished": True,
            "tasks": tasks, "totals": {"right": 10, "wrong": 0 if wrong_on is None else 1, "seconds": 100.0}}


def write_round(folder, name, data):
    """As the pupil's program puts a round in the folder: a temporary name, then the rename."""
    part = os.path.join(folder, "." + name + ".part")
    with open(part, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False)
    os.rename(part, os.path.join(folder, name))


# --- a whole session around one command ------------------------------------------

SESSION_USAGE = """usage: [FD_WM=NAME] [FD_SCREEN=WxH] xsession.sh COMMAND [ARGS...]
Runs COMMAND in a private X session (Xvfb and a window manager) and exits with
its exit code; everything started is stopped on exit. FD_WM picks the window
manager (openbox if unset; "none" for a bare X server), FD_SCREEN the screen's
size (1920x1080 if unset)."""


def session(argv):
    """Runs argv in a private X session; returns its exit code. The command
    gets DISPLAY, FD_WM and a UTF-8 LC_ALL (xdotool matches Cyrillic titles
    only in one), in a process group of its own that is stopped with it."""
    if not argv:
        print(SESSION_USAGE, file=sys.stderr)
        return 2
    name = os.environ.get("FD_WM", "openbox")
    screen = os.environ.get("FD_SCREEN", "1920x1080")
    home = make_home("fd-xsession-")
    started = []  # stopped in reverse, the X server last
    stopping = []

    def on_signal(signum, _):
        if not stopping:
            stopping.append(signum)
            raise SystemExit(128 + signum)
    for signum in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(signum, on_signal)
    try:
        x = PrivateX(home, f"{screen}x24")
        started.append(x)
        if name != "none":
            started.append(WindowManager(name, x.display, home))
        env = dict(os.environ, DISPLAY=x.display, FD_WM=name, LC_ALL="C.UTF-8")
        cmd = subprocess.Popen(argv, env=env, start_new_session=True)
        started.append(cmd)
        # Killed outright (KILL, as on a ctest timeout), this process runs no
        # clean-up: a watchdog then stops the session, so no X server is left over.
        groups = " ".join(f"-{p.pid}" for p in (cmd, *(s.proc for s in started if isinstance(s, WindowManager))))
        started.insert(0, subprocess.Popen(
            ["sh", "-c", f"while kill -0 {os.getpid()} 2>/dev/null; do sleep 0.5; done; "
                         f"kill -- {groups} {x.proc.pid}; sleep 2; kill -9 -- {groups} {x.proc.pid}"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True))
        return cmd.wait()
    except Failure as e:
        print(f"xsession: {e}", file=sys.stderr)
        return 1
    finally:
        for s in reversed(started):
            if isinstance(s, subprocess.Popen):
                stop_group(s)
            else:
                s.stop()
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(session(sys.argv[1:]))
