#!/usr/bin/env python3
"""The lesson window under one window manager, or none at all: it maps, its
frame is centred in the work area, it stays above a window raised over it, a
pupil cannot resize it (frame drag, keyboard resize), and Alt+F4 and «закрыть»
each close it with exit code 0. Also records what the window manager offers on
the frame, and which other programs' resize requests it carries out.

Run inside xsession.sh:
    FD_WM=NAME xsession.sh python3 -m pytest test_wm.py::test_window_manager --program P --artifacts DIR
All checks run; the findings go to DIR/wm-NAME.json, from which
scripts/wm-table writes the table in docs/window-managers.md, and any failed
check fails the test. A window manager that still offers minimise or maximise
is reported, not failed.

test_wm.py::test_small_screen (with FD_SCREEN=800x600) checks instead where the
frame goes on a screen too small for it, into DIR/small-NAME.json.
"""

import ctypes
import ctypes.util
import json
import os
import re
import subprocess
import time

import pytest

import harness
from harness import CLIENT_SIZE, Failure, cardinals, poll, root_prop, run, work_area
from window_cases import CLOSE_BUTTON

PACKAGES = {"kwin": "kwin-x11"}  # Debian's name where FD_WM's differs
CENTRE_TOLERANCE = 2  # px; frames of odd size round either way
REQUESTED_SIZE = (1300, 800)  # what the resize requests ask for
CONTROL_SIZE = (400, 200)  # the resizable window they are also tried on

# The window raised over the lesson: a plain X client in a colour the lesson
# does not use, so a screenshot shows which of the two is on top.
RIVAL_TITLE = "fd-wm-rival"
RIVAL_COLOUR = (255, 0, 255)
RIVAL_GEOMETRY = (1250, 650, 500, 300)  # over the lesson's lower right corner
COVERED_SHARE = 0.02  # share of the overlap in the rival's colour that means "covered"

# Values from the EWMH (Extended Window Manager Hints).
SOURCE_PAGER = 2
MOVERESIZE_SIZE_KEYBOARD = 9
CORNER_GRIPS = (-3, 0, 3)  # px from the frame's outer corner pixel


class X11:
    """Just enough of libX11 to send the root window a client message, as a
    pager or a toolkit does; xdotool has no command for these."""

    CLIENT_MESSAGE = 33
    SUBSTRUCTURE_MASKS = (1 << 19) | (1 << 20)  # SubstructureNotify | SubstructureRedirect

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                    ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                    ("data", ctypes.c_long * 5)]

    class Event(ctypes.Union):
        pass  # XEvent: a union padded to 24 longs

    Event._fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

    def __init__(self):
        name = ctypes.util.find_library("X11") or "libX11.so.6"
        try:
            x = ctypes.CDLL(name)
        except OSError as e:
            raise Failure(f"cannot load libX11 ({name}): {e}")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.x = x

    def send(self, wid, message, *data):
        x = self.x
        display = x.XOpenDisplay(None)
        if not display:
            raise Failure("cannot open the X display through libX11")
        try:
            event = X11.Event()
            m = event.xclient
            m.type, m.send_event, m.display = X11.CLIENT_MESSAGE, 1, display
            m.window = int(wid)
            m.message_type = x.XInternAtom(display, message.encode(), 0)
            m.format = 32
            for i, v in enumerate(data):
                m.data[i] = v
            x.XSendEvent(display, x.XDefaultRootWindow(display), 0, X11.SUBSTRUCTURE_MASKS,
                         ctypes.byref(event))
            x.XSync(display, 0)
        finally:
            x.XCloseDisplay(display)


def wm_supports(atom):
    return atom in root_prop("_NET_SUPPORTED")


def screen():
    """(0, 0, w, h) of the X screen."""
    return (0, 0) + harness.geometry("root")[2:]


def overlap(a, b):
    x, y = max(a[0], b[0]), max(a[1], b[1])
    w, h = min(a[0] + a[2], b[0] + b[2]) - x, min(a[1] + a[3], b[1] + b[3]) - y
    return (x, y, w, h) if w > 0 and h > 0 else None


def top_level(wid):
    """The child of the root that holds window wid: its frame, or itself with no window manager."""
    wid = int(wid, 0)
    for _ in range(20):
        out = run("xwininfo", "-tree", "-id", str(wid))
        root = int(re.search(r"Root window id: (0x[0-9a-f]+)", out).group(1), 16)
        parent = int(re.search(r"Parent window id: (0x[0-9a-f]+)", out).group(1), 16)
        if parent == root:
            return wid
        wid = parent
    raise Failure(f"window {wid:#x} is nested implausibly deep")


def stacking_top_first():
    """The root's children, topmost first, as the X server stacks them."""
    return [int(w, 16) for w in re.findall(r"^\s+(0x[0-9a-f]+)", run("xwininfo", "-root", "-children"), re.M)]


class XWindow:
    """A top-level client window: self.wid, and self.framed if a window manager frames it."""

    display = None  # the session's
    geometry = harness.Program.geometry
    frame_extents = harness.Program.frame_extents
    prop = harness.Program.prop
    settle = harness.Program.settle

    def outer(self):
        """(x, y, w, h) of the frame on the screen and where it came from:
        _NET_FRAME_EXTENTS where the window manager sets it, else the top-level
        window that holds the client."""
        x, y, w, h = self.geometry()
        ext = self.frame_extents() if self.framed else None
        if ext:
            left, right, top, bottom = ext
            return (x - left, y - top, w + left + right, h + top + bottom), f"_NET_FRAME_EXTENTS {ext}"
        frame = top_level(self.wid)
        out = run("xwininfo", "-id", str(frame))
        f = [int(re.search(rf"^\s*{k}:\s*(-?\d+)", out, re.M).group(1))
             for k in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")]
        return tuple(f), ("the client itself" if frame == int(self.wid) else f"the frame window {frame:#x}")


class Lesson(XWindow, harness.Program):
    def __init__(self, path, artifacts, run_name, framed):
        super().__init__(path, artifacts=artifacts, name=f"wm-{os.environ['FD_WM']}-{run_name}")
        self.framed = framed

    def find_window(self, timeout=30):
        super().find_window(timeout, framed=False)
        if self.framed:
            try:
                poll("_NET_FRAME_EXTENTS", self.frame_extents, 10)
            except Failure:
                self.note("no _NET_FRAME_EXTENTS; the frame is taken from the window tree")
        self.settle()
        return self.wid


class Rival(XWindow):
    """Another X client, resizable, placed to overlap the lesson window."""

    def __init__(self, framed):
        self.framed = framed
        x, y, w, h = RIVAL_GEOMETRY
        colour = "#%02x%02x%02x" % RIVAL_COLOUR
        self.proc = subprocess.Popen(
            ["xmessage", "-title", RIVAL_TITLE, "-fn", "fixed", "-geometry", f"{w}x{h}+{x}+{y}",
             "-xrm", f"*background: {colour}", "-buttons", "", "rival"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.wid = poll("the rival window", lambda: harness.find_windows(RIVAL_TITLE), 15)[0]
        if framed:
            poll("the rival's _NET_FRAME_EXTENTS", self.frame_extents, 10)
        self.settle()

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.wait()


class Check:
    """One check's outcome: failed holds short, stable labels of what failed
    (they go into the window-manager table); detail holds what was measured."""

    def __init__(self):
        self.failed, self.detail = [], []

    def fail(self, label, detail):
        if label not in self.failed:
            self.failed.append(label)
        self.detail.append(detail)

    def as_json(self):
        return {"ok": not self.failed, "failed": self.failed, "detail": self.detail}


# --- the checks --------------------------------------------------------------

def check_centred(p, c):
    area = work_area()
    (x, y, w, h), source = p.outer()
    off = (x + w / 2 - (area[0] + area[2] / 2), y + h / 2 - (area[1] + area[3] / 2))
    c.detail.append(f"outer {w}x{h} at ({x}, {y}) from {source}; work area {area}; off-centre by {off}")
    if any(abs(d) > CENTRE_TOLERANCE for d in off):
        c.fail("not centred", f"off-centre by {off}, more than {CENTRE_TOLERANCE} px")
    if area != screen():
        c.detail.append(f"work area {area[2]}x{area[3]}")
    return area


def raise_methods(p, rival, click_at):
    """(label, action) pairs, each trying to bring the rival over the lesson."""
    methods = []
    if p.framed and wm_supports("_NET_ACTIVE_WINDOW"):
        # A pager or taskbar activating it; --sync may wait forever for a refusal.
        methods.append(("activated", lambda: run("xdotool", "windowactivate", "--sync", rival.wid,
                                                  timeout=5, check=False)))
    # A user clicking the part of it that shows.
    methods.append(("clicked", lambda: run("xdotool", "mousemove", "--sync", str(click_at[0]), str(click_at[1]),
                                           "click", "1")))
    # The other program raising itself (XRaiseWindow).
    methods.append(("XRaiseWindow", lambda: run("xdotool", "windowraise", rival.wid)))
    return methods


def check_stays_above(p, rival, c, artifacts):
    lesson = p.geometry()
    r = rival.geometry()
    if not overlap(lesson, r):
        # The window manager placed it elsewhere: move it over the lesson.
        run("xdotool", "windowmove", "--sync", rival.wid, str(RIVAL_GEOMETRY[0]), str(RIVAL_GEOMETRY[1]),
            timeout=5, check=False)
        r = rival.settle()
    both = overlap(lesson, r)
    c.detail.append(f"lesson client {lesson}, rival client {r}, overlap {both}")
    if not both:
        c.fail("rival not over it", "could not place the rival over the lesson window")
        return
    # A point of the rival outside the lesson, to click on.
    click_at = (max(lesson[0] + lesson[2], r[0]) + 20, max(lesson[1] + lesson[3], r[1]) + 20)
    if not (r[0] <= click_at[0] < r[0] + r[2] and r[1] <= click_at[1] < r[1] + r[3]):
        c.fail("rival not over it", f"no part of the rival outside the lesson at {click_at}")
        return
    lesson_frame, rival_frame = top_level(p.wid), top_level(rival.wid)
    # First as it opened (another program's new window), then raised.
    for label, action in [("opened", lambda: None)] + raise_methods(p, rival, click_at):
        try:
            action()
        except subprocess.TimeoutExpired:
            c.detail.append(f"{label}: the request timed out")
        time.sleep(0.7)  # a refusal has no event to wait for
        order = stacking_top_first()
        if rival_frame not in order or lesson_frame not in order:
            c.fail(label, f"{label}: a window is missing from the root's children")
            continue
        x_above = order.index(lesson_frame) < order.index(rival_frame)
        ewmh = cardinals(root_prop("_NET_CLIENT_LIST_STACKING")) if p.framed else []
        ids = (int(p.wid, 0), int(rival.wid, 0))
        ewmh_says = ("lesson above" if ewmh.index(ids[0]) > ewmh.index(ids[1]) else "rival above") \
            if all(i in ewmh for i in ids) else "not listed"
        covered = p.image(f"above-{label}", window="root").count_near(both, RIVAL_COLOUR)
        share = covered / (both[2] * both[3])
        c.detail.append(f"{label}: X stacking {'lesson' if x_above else 'rival'} above; "
                        f"_NET_CLIENT_LIST_STACKING {ewmh_says}; {share:.0%} of the overlap in the rival's colour")
        if not x_above or share > COVERED_SHARE:
            c.fail(label, f"{label}: the rival is above the lesson")


def keyboard_resize(p, x11):
    x, y, w, h = p.geometry()
    x11.send(p.wid, "_NET_WM_MOVERESIZE", x + w // 2, y + h // 2, MOVERESIZE_SIZE_KEYBOARD, 0, SOURCE_PAGER)
    time.sleep(0.3)
    # Grow, then Return to keep the size; keys a refusing window manager lets
    # through only move the lesson's focus or go on to the next task.
    run("xdotool", "key", "--delay", "30", *(["Right"] * 8 + ["Down"] * 8), "Return")


def corner_drag(w):
    """Drags the frame's lower right corner outwards, as a user would. Where the
    grip is differs: xfwm4's a few pixels inside, metacity's invisible border
    a few outside; so it tries from each."""
    (x, y, width, height), _ = w.outer()
    for d in CORNER_GRIPS:
        corner = (x + width - 1 + d, y + height - 1 + d)
        steps = []
        for _ in range(6):
            steps += ["mousemove_relative", "--sync", "25", "20", "sleep", "0.1"]
        run("xdotool", "mousemove", "--sync", str(corner[0]), str(corner[1]), "sleep", "0.3",
            "mousedown", "1", "sleep", "0.3", *steps, "sleep", "0.2", "mouseup", "1")
        time.sleep(0.3)


# What a pupil can do to the window's size: the window menu's "resize" with the
# arrow keys, and dragging the frame. Other programs' requests are recorded, not
# held against the window: a window manager that carries them out despite the
# fixed size hints is doing what it was asked by someone other than the pupil,
# and setting the size back would fight it.
USER_RESIZES = ("_NET_WM_MOVERESIZE", "corner drag")


def resize_methods(w, x11):
    width, height = REQUESTED_SIZE
    return [
        # A program's or a script's configure request.
        ("xdotool windowsize", lambda: run("xdotool", "windowsize", w.wid, str(width), str(height))),
        # A pager's.
        ("_NET_MOVERESIZE_WINDOW", lambda: x11.send(
            w.wid, "_NET_MOVERESIZE_WINDOW", (1 << 10) | (1 << 11) | (SOURCE_PAGER << 12), 0, 0, width, height)),
        # The window menu's "resize" with the arrow keys.
        ("_NET_WM_MOVERESIZE", lambda: keyboard_resize(w, x11)),
        ("corner drag", lambda: corner_drag(w)),
    ]


def try_resizes(w, x11, size):
    """{label: client size after that request}, each request starting from size."""
    after = {}
    for label, action in resize_methods(w, x11):
        action()
        time.sleep(0.5)  # a refusal has no event to wait for
        after[label] = w.settle()[2:]
        if after[label] != size:
            # Back to its size, so the next request starts from it.
            run("xdotool", "windowsize", w.wid, *map(str, size), check=False)
            w.settle()
    return after


def check_fixed_size(p, rival, c, report):
    x11 = X11()
    lesson = try_resizes(p, x11, CLIENT_SIZE)
    # The same requests on a resizable window show which ones this window
    # manager carries out at all: one it ignores everywhere proves little.
    # Left of the lesson, so that no drag starts on the other window.
    run("xdotool", "windowsize", rival.wid, *map(str, CONTROL_SIZE))
    run("xdotool", "windowmove", rival.wid, "10", "10")
    base = rival.settle()[2:]
    control = try_resizes(rival, x11, base)
    report["resizes_a_resizable_window"] = {k: v != base for k, v in control.items()}
    report["follows_program_resizes"] = []
    for label, (w, h) in lesson.items():
        honoured = report["resizes_a_resizable_window"][label]
        c.detail.append(f"{label}: client {w}x{h} (a resizable window: {'resized' if honoured else 'not resized'})")
        if (w, h) == CLIENT_SIZE:
            continue
        if label in USER_RESIZES:
            c.fail(label, f"{label}: client resized to {w}x{h}")
        else:
            report["follows_program_resizes"].append(label)


def allowed_actions(p):
    out = p.prop("_NET_WM_ALLOWED_ACTIONS")
    return re.findall(r"_NET_WM_ACTION_\w+", out) if "=" in out else None


def motif_hints(p):
    """The Motif hints the client sets, decoded as window managers read them."""
    values = cardinals(p.prop("_MOTIF_WM_HINTS"))
    if len(values) < 3:
        return None
    flags, functions, decorations = values[:3]
    names = ("all", "resize", "move", "minimize", "maximize", "close")
    decor = ("all", "border", "resizeh", "title", "menu", "minimize", "maximize")

    def pick(bits, labels):
        return [n for i, n in enumerate(labels) if bits & (1 << i)]

    return {"raw": values,
            "functions": pick(functions, names) if flags & 1 else "not set",
            "decorations": pick(decorations, decor) if flags & 2 else "not set"}


def frame_offers(actions):
    def offered(*names):
        if actions is None:
            return "not reported"
        return "yes" if any(f"_NET_WM_ACTION_{n}" in actions for n in names) else "no"
    return {"close": offered("CLOSE"), "minimise": offered("MINIMIZE"),
            "maximise": offered("MAXIMIZE_HORZ", "MAXIMIZE_VERT")}


def close_run(program, artifacts, framed, c, how):
    """Starts the program afresh and closes it: how is "alt+F4" or "button"."""
    p = Lesson(program, artifacts, how.replace("+", ""), framed)
    try:
        try:
            p.find_window()
        except Failure as e:
            c.fail("no window", str(e))
            return
        if how == "button":
            p.click(CLOSE_BUTTON)
            wait = 5
        else:
            p.close_by_key(activate=framed and wm_supports("_NET_ACTIVE_WINDOW"))
            c.detail += [s for s in p.seen if s.startswith("alt+F4")]
            wait = 2
        try:
            rc = p.proc.wait(timeout=wait)
        except subprocess.TimeoutExpired:
            c.fail("still open", "the window did not close")
            return
        c.detail.append(f"exit code {rc}")
        if rc != 0:
            c.fail(f"exit {rc}", f"program exited with {rc}, expected 0\n{p.output()}")
    finally:
        p.close()


def wm_identity(wm):
    """(name the window manager gives itself, Debian package version), where cheaply known."""
    name = version = None
    out = root_prop("_NET_SUPPORTING_WM_CHECK")
    m = re.search(r"window id # (0x[0-9a-f]+)", out)
    if m:
        n = re.search(r'= "(.*)"', run("xprop", "-id", m.group(1), "_NET_WM_NAME", check=False))
        name = n.group(1) if n else None
    if wm != "none":
        try:
            res = subprocess.run(["dpkg-query", "-W", "-f=${Version}", PACKAGES.get(wm, wm)],
                                 capture_output=True, text=True)
            version = (res.stdout.strip() or None) if res.returncode == 0 else None
        except OSError:
            pass  # not Debian: the name alone
    return name, version


def requested_frame_position(p):
    """Where the program last asked its frame's top left to be, from WM_NORMAL_HINTS,
    or None if it did not say. Qt gives the client's own position (Static
    gravity) once it knows the frame, the frame's (NorthWest) before."""
    hints = p.prop("WM_NORMAL_HINTS")
    m = re.search(r"specified location: (-?\d+), (-?\d+)", hints)
    if not m:
        return None
    x, y = int(m.group(1)), int(m.group(2))
    if "gravity: Static" in hints:
        left, _, top, _ = p.frame_extents() or (0, 0, 0, 0)
        return (x - left, y - top)
    return (x, y)


def small_screen(program, artifacts, wm, framed):
    """On a screen smaller than the full-size frame: the form drawn smaller and the
    frame centred, every control on the work area, «закрыть» still exits 0. Where the
    program asked for that and the window manager put the window elsewhere, that
    is the window manager's own doing: recorded, and failed only if the pupil
    loses a control or the caption bar."""
    c = Check()
    report = {"wm": wm, "screen": list(screen()[2:])}
    p = Lesson(program, artifacts, "small", framed)
    try:
        p.find_window()
        area = work_area()
        (x, y, w, h), source = p.outer()
        client = p.geometry()
        asked = requested_frame_position(p)
        wanted = (area[0] + (area[2] - w) // 2, area[1] + (area[3] - h) // 2)
        report.update(work_area=list(area), frame=[x, y, w, h], client=list(client),
                      asked=list(asked) if asked else None, frame_centred=(x, y) == wanted)
        c.detail.append(f"work area {area}; frame {(x, y, w, h)} from {source}; client {client}; "
                        f"the program asked for the frame at {asked}")
        if asked and max(abs(a - b) for a, b in zip(asked, wanted)) > 1:
            c.fail("asked elsewhere", f"the program asked for the frame at {asked}, not {wanted}")
        if y < area[1]:
            c.fail("caption off screen", f"the frame's top {y} is above the work area's {area[1]}")
        drawn = client[2] / harness.CLIENT_SIZE[0]
        for name, rect in harness.NEEDED_ON_SCREEN.items():
            r = harness.on_screen(rect, client[:2], drawn)
            if harness.off_area(r, area):
                c.fail(f"{name} off screen", f"{name} at {r} is off the work area {area}")
        p.screenshot("screen", window="root")
        p.click(tuple(round(v * drawn) for v in CLOSE_BUTTON))
        try:
            rc = p.proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            rc = None
        c.detail.append(f"«закрыть»: exit code {rc}")
        if rc != 0:
            c.fail("закрыть", f"after «закрыть»: exit code {rc}, expected 0\n{p.output()}")
    except (Failure, subprocess.SubprocessError) as e:
        c.fail("error", f"{type(e).__name__}: {e}")
    finally:
        if c.failed and p.seen:
            print("seen:\n  " + "\n  ".join(p.seen))
        p.close()
    report["check"] = c.as_json()
    return report, c


def write_findings(path, report):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(report, f, ensure_ascii=False, indent=2)
        f.write("\n")
    print(f"findings: {path}")


@pytest.fixture
def wm():
    name = os.environ.get("FD_WM")
    if not name:
        pytest.fail("FD_WM is not set: run me inside xsession.sh")
    return name


def fresh(path):
    """path, with stale findings removed, so they cannot outlive a run that dies halfway."""
    if os.path.exists(path):
        os.remove(path)
    return path


def test_small_screen(program_path, artifacts, wm):
    out_path = fresh(os.path.join(artifacts, f"small-{wm}.json"))
    report, c = small_screen(program_path, artifacts, wm, wm != "none")
    print(f"{wm} on {report['screen'][0]}x{report['screen'][1]}: "
          f"{'ok' if not c.failed else 'FAILED: ' + ', '.join(c.failed)}")
    for d in c.detail:
        print(f"    {d}")
    write_findings(out_path, report)
    if c.failed:
        raise Failure(f"{wm}: failed on a small screen")


def test_window_manager(program_path, artifacts, wm):
    program, framed = program_path, wm != "none"
    out_path = fresh(os.path.join(artifacts, f"wm-{wm}.json"))
    name, version = wm_identity(wm)
    checks = {k: Check() for k in ("maps", "centred", "stays_above", "fixed_size", "alt_f4", "close_button")}
    report = {"wm": wm, "name": name, "version": version, "offers": frame_offers(None),
              "allowed_actions": None, "motif_hints": None, "work_area": None, "timings": {}}

    def timed(what, fn, *args):
        start = time.monotonic()
        try:
            fn(*args)
        finally:
            report["timings"][what] = round(time.monotonic() - start, 1)

    def window_run():
        p = Lesson(program, artifacts, "window", framed)
        try:
            try:
                p.find_window()
            except Failure as e:
                for k in ("maps", "centred", "stays_above", "fixed_size"):
                    checks[k].fail("no window", str(e))
                return
            checks["maps"].detail.append(f"window {p.wid}, client {p.geometry()}")
            if (state := run("xwininfo", "-id", p.wid)) and "IsViewable" not in state:
                checks["maps"].fail("not viewable", state)
            report["allowed_actions"] = allowed_actions(p)
            report["offers"] = frame_offers(report["allowed_actions"])
            report["motif_hints"] = motif_hints(p)
            area = check_centred(p, checks["centred"])
            report["work_area"] = list(area)
            report["sets_work_area"] = "=" in root_prop("_NET_WORKAREA")
            rival = None
            try:
                rival = Rival(framed)
                for key, fn in (("stays_above", lambda c: check_stays_above(p, rival, c, artifacts)),
                                ("fixed_size", lambda c: check_fixed_size(p, rival, c, report))):
                    try:
                        fn(checks[key])
                    except (Failure, subprocess.SubprocessError) as e:
                        checks[key].fail("error", f"{type(e).__name__}: {e}")
            except (Failure, subprocess.SubprocessError) as e:
                for k in ("stays_above", "fixed_size"):
                    checks[k].fail("no other window", f"the window to raise over it: {e}")
            finally:
                if rival:
                    rival.close()
            if p.proc.poll() is not None:
                checks["fixed_size"].fail("program exited", f"program exited with {p.proc.returncode}")
        finally:
            if any(c.failed for c in checks.values()) and p.seen:
                print("seen:\n  " + "\n  ".join(p.seen))
            p.close()

    for what, fn in (("window", window_run),
                     ("alt_f4", lambda: close_run(program, artifacts, framed, checks["alt_f4"], "alt+F4")),
                     ("close_button", lambda: close_run(program, artifacts, framed, checks["close_button"], "button"))):
        try:
            timed(what, fn)
        except (Failure, subprocess.SubprocessError) as e:
            checks["maps" if what == "window" else what].fail("error", f"{type(e).__name__}: {e}")

    report["checks"] = {k: c.as_json() for k, c in checks.items()}

    print(f"{wm} ({name}, {version}): offers {report['offers']}")
    for k, c in checks.items():
        print(f"  {k}: {'ok' if not c.failed else 'FAILED: ' + ', '.join(c.failed)}")
        for d in c.detail:
            print(f"    {d}")
    write_findings(out_path, report)
    failed = [k for k, c in checks.items() if c.failed]
    if failed:
        raise Failure(f"{wm}: failed: {', '.join(failed)}")
