#!/usr/bin/env python3
"""The Windows program under Wine, checked as the Linux program is checked.

Run inside tests/e2e/xsession.sh:
  test_wine.py CASE ARTIFACT_DIR FOLDER [LINUX_PROGRAM | INSTALLER | ZIP | LESSON]
FOLDER is the program folder (build/windows/fraction-drill). Each case boots a
Wine prefix of its own, so no run can change the next. The lesson's fonts are
not in Wine: the prefix gets the metric-compatible Liberation faces under
their names, so the layout is the one the Linux program shows. On failure a
case prints what it saw and leaves a screenshot in ARTIFACT_DIR.
"""

import math
import os
import pty
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import tomllib
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import harness  # noqa: E402
import window_cases as e2e  # noqa: E402  (the window checks, shared with the Linux program)
from harness import TITLE, X_TOOL, Failure, control_rect, poll, run  # noqa: E402
import heard as orca  # noqa: E402  (what a pupil hears, shared with the Orca test)

WINE = shutil.which("wine64") or "/usr/lib/wine/wine64"  # Debian keeps it off PATH
PDFTOPPM = "/usr/bin/pdftoppm"  # poppler-utils: a printed PDF's page as a picture
WINESERVER = shutil.which("wineserver") or "/usr/lib/wine/wineserver"
EXE = "fraction-drill.exe"

# A test fixture, not part of the program: the faces the lesson asks for, as Wine
# "replacements" (fonts known under another name) by the Liberation faces.
FONT_STAND_INS = {
    "Times New Roman": "Liberation Serif",
    "Arial": "Liberation Sans",
    "MS Sans Serif": "Liberation Sans",
}

with open(os.path.join(harness.REPO, "lessons", "fractions.toml"), "rb") as f:
    LESSON = tomllib.load(f)  # the built-in lesson, with its answer key

# Where things lie in the client area (design coordinates, scale 1), from the form.
TASK_PICTURE = control_rect("Img_zad")[:2]
OWL = (control_rect("Image1")[:2], control_rect("Image1")[2:])
# Inside each counter's box, below its title.
COUNTERS = {name: ((control_rect(box)[0] + 1, control_rect(box)[1] + 14),
                   (control_rect(box)[2] - 2, control_rect(box)[3] - 17))
            for name, box in (("task", "GroupBox2"), ("right", "GroupBox4"), ("wrong", "GroupBox3"))}
VERDICT = control_rect("L_ver")[:2]
VERDICT_SIZE = (260, 32)  # the text sizes the verdict line: room for «неверно» in its font
# Channel levels two JPEG decoders may round a task picture apart: the Linux
# program reads it with Debian's libjpeg-turbo, the Windows one with Qt's own copy.
DECODER_ROUNDING = 4
SCALED_CLIENT_SIZE = tuple(round(1.5 * v) for v in harness.CLIENT_SIZE)  # at 150 %


class Prefix:
    """A freshly booted 64-bit Wine prefix in a directory of its own."""

    def __init__(self, dpi=96):
        self.dir = tempfile.mkdtemp(prefix="fd-wine-")
        self.env = {k: v for k, v in os.environ.items() if not k.startswith(("QT_", "WINE"))}
        self.env.update(WINEPREFIX=self.dir, WINEARCH="win64", WINEDEBUG="-all",
                        # No Mono or Gecko: nothing to download, no prompt.
                        WINEDLLOVERRIDES="mscoree,mshtml=")
        self.wine("wineboot", "--init", timeout=180)
        for face, stand_in in FONT_STAND_INS.items():
            self.wine("reg", "add", r"HKCU\Software\Wine\Fonts\Replacements", "/v", face,
                      "/t", "REG_SZ", "/d", stand_in, "/f")
        if dpi != 96:
            self.wine("reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels",
                      "/t", "REG_DWORD", "/d", str(dpi), "/f")
        self.wait()

    def wine(self, *args, timeout=60, check=True):
        res = subprocess.run([WINE, *args], env=self.env, capture_output=True, text=True,
                             timeout=timeout, stdin=subprocess.DEVNULL)
        if check and res.returncode != 0:
            raise Failure(f"wine {' '.join(args)} failed ({res.returncode}): {res.stderr.strip()[-500:]}")
        return res

    def wait(self, timeout=120):
        """Until every process of the prefix has ended."""
        subprocess.run([WINESERVER, "-w"], env=self.env, timeout=timeout, check=False)

    def drive_c(self, *parts):
        return os.path.join(self.dir, "drive_c", *parts)

    def files(self):
        """Every file and folder under C:, but the temporary ones."""
        root = self.drive_c()
        found = set()
        for base, dirs, names in os.walk(root):
            rel = os.path.relpath(base, root)
            if "/Temp" in "/" + rel or rel.startswith("windows/temp"):
                continue
            found.update(os.path.join(rel, n) for n in dirs + names)
        return found

    def close(self):
        subprocess.run([WINESERVER, "-k"], env=self.env, timeout=30, check=False)
        shutil.rmtree(self.dir, ignore_errors=True)


class WineProgram(harness.Program):
    """The e2e module's program, started through Wine in prefix."""

    def __init__(self, exe, artifacts, case, prefix, args=()):
        self.prepare(exe, artifacts, case, prefix)
        self.proc = subprocess.Popen([WINE, exe, *args], env=prefix.env, cwd=os.path.dirname(exe),
                                     stdin=subprocess.DEVNULL, stdout=self.log, stderr=subprocess.STDOUT)

    def prepare(self, path, artifacts, case, prefix):
        """What the e2e module's program keeps, for a program that Wine starts."""
        self.path, self.args, self.artifacts, self.name = path, [], artifacts, case
        self.display = os.environ.get("DISPLAY")
        self.env = prefix.env
        self.own_home = True
        self.home = tempfile.mkdtemp(prefix="fd-wine-log-")
        self.cwd = self.home
        self.log = open(os.path.join(self.home, "output.log"), "w+")
        self.proc = None
        self.wid = None
        self.seen = []


class ShortcutProgram(WineProgram):
    """The program opened from a shortcut, as the Start menu opens it. Wine's start
    returns at once, so what stands for the program's process is the prefix itself:
    it ends, with 0, once every process in it has ended."""

    def __init__(self, shortcut, artifacts, case, prefix):
        self.prepare(shortcut, artifacts, case, prefix)
        windows_path = "C:\\" + os.path.relpath(shortcut, prefix.drive_c()).replace("/", "\\")
        subprocess.run([WINE, "start", windows_path], env=prefix.env, timeout=60, check=True,
                       stdin=subprocess.DEVNULL, stdout=self.log, stderr=subprocess.STDOUT)
        self.proc = subprocess.Popen([WINESERVER, "-w"], env=prefix.env, stdin=subprocess.DEVNULL,
                                     stdout=self.log, stderr=subprocess.STDOUT)


# --- comparing pictures --------------------------------------------------------

def largest_difference(a, b):
    return max((abs(x - y) for x, y in zip(a, b)), default=0)


def ink(region, size):
    """The dark pixels of a region, as (count, bounding box): what a text shows, roughly."""
    w, h = size
    dark = [(i // 3 % w, i // 3 // w) for i in range(0, len(region), 3) if sum(region[i:i + 3]) < 3 * 128]
    if not dark:
        return 0, None
    xs, ys = [p[0] for p in dark], [p[1] for p in dark]
    return len(dark), (min(xs), min(ys), max(xs), max(ys))


def same_text(a, b, size):
    """Whether two regions show the same short text, drawn by two font rasterisers."""
    (na, ba), (nb, bb) = ink(a, size), ink(b, size)
    if not ba or not bb:
        return ba == bb
    return abs(na - nb) <= 0.3 * max(na, nb) and all(abs(p - q) <= 3 for p, q in zip(ba, bb))


def task_picture_size():
    out = run(harness.X_TOOL["convert"], os.path.join(harness.ASSETS, "task01.jpg"), "-format", "%w %h", "info:")
    w, h = out.split()
    return int(w), int(h)


def regions():
    """(name, point, size) of every picture the two programs must show alike."""
    yield "task picture", TASK_PICTURE, task_picture_size()
    yield "owl", *OWL
    for i, cell in enumerate(e2e.DIGIT_CELLS):
        yield f"stopwatch digit {i + 1}", control_rect(cell)[:2], control_rect(cell)[2:]


# --- cases -----------------------------------------------------------------------

def start_shot(p):
    """The program's window once it has settled after start."""
    p.find_window()
    time.sleep(0.5)
    return p.image("start")


def linux_start_shot(linux_program, artifacts, case):
    if not linux_program or not os.access(linux_program, os.X_OK):
        print(f"SKIP: no Linux program at {linux_program!r} to compare with")
        sys.exit(77)
    linux = harness.Program(linux_program, artifacts=artifacts, name=case)
    try:
        return start_shot(linux)
    finally:
        linux.close()


def same_pictures(p, got, want, place=lambda at, size: (at, size)):
    """Every picture's pixels in got are want's, to within the decoders' rounding."""
    for name, at, size in regions():
        at, size = place(at, size)
        d = largest_difference(got.crop(at, size), want.crop(at, size))
        p.note(f"{name}: {d} levels apart at most")
        if d > DECODER_ROUNDING:
            raise Failure(f"the {name} differs from the Linux program's by {d} levels "
                          f"(Wine {got.path}, Linux {want.path})")
    print("pictures: " + "; ".join(p.seen[1:]))


def case_same_pictures(prefix, folder, artifacts, linux_program):
    """The pictures and counters at start match the Linux program's on this X server."""
    want = linux_start_shot(linux_program, artifacts, "same-pictures-linux")
    p = WineProgram(os.path.join(folder, EXE), artifacts, "same-pictures-wine", prefix)

    def check():
        got = start_shot(p)
        same_pictures(p, got, want)
        for name, (at, size) in COUNTERS.items():
            if not same_text(got.crop(at, size), want.crop(at, size), size):
                raise Failure(f"the {name} counter does not show what the Linux program's shows "
                              f"(Wine {got.path}, Linux {want.path})")
    return p, check


def case_scaled(prefix, folder, artifacts, linux_program):
    """At 150 % (144 dpi) the window is 1.5 times as large and shows the @2x pictures:
    the same pixels as the Linux program shows at that scale."""
    # Qt on X takes its scale from the X resource Xft.dpi.
    run("xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER", "Xft.dpi:\t144\n")
    try:
        want = linux_start_shot(linux_program, artifacts, "scaled-linux")
    finally:
        run("xprop", "-root", "-remove", "RESOURCE_MANAGER", check=False)
    p = WineProgram(os.path.join(folder, EXE), artifacts, "scaled-wine", prefix)

    def check():
        got = start_shot(p)
        if (got.width, got.height) != SCALED_CLIENT_SIZE:
            raise Failure(f"client area {got.width}x{got.height} at 144 dpi, expected {SCALED_CLIENT_SIZE}")
        same_pictures(p, got, want, scaled)
    return p, check


def scaled(at, size):
    """The whole pixels well inside a rectangle scaled by 1.5, whose edges fall
    between pixels and are blended differently by each side's smoothing."""
    (x, y), (w, h) = at, size
    x0, y0 = math.ceil(x * 1.5) + 1, math.ceil(y * 1.5) + 1
    x1, y1 = math.floor((x + w) * 1.5) - 1, math.floor((y + h) * 1.5) - 1
    return (x0, y0), (x1 - x0, y1 - y0)


def case_answer(p):
    """A wrong then a right answer on task 1: «неверно» in red and a red bar, then the green
    bar and no verdict; the wrong counter moves on the first, the right counter on the second."""
    start = start_shot(p)

    def counter(shot, name):
        return shot.crop(*COUNTERS[name])

    def red_verdict(shot):
        region = shot.crop(VERDICT, VERDICT_SIZE)
        return sum(1 for i in range(0, len(region), 3)
                   if region[i] > 200 and region[i + 1] < 80 and region[i + 2] < 80)

    right_answer = LESSON["task"][0]["answer"]
    wrong_answer = 1 if right_answer != 1 else 2
    p.click(e2e.answer_button(wrong_answer))
    p.wait_for_colour(e2e.indicator(wrong_answer), e2e.RED, True)
    wrong = poll("«неверно» in red", lambda: (lambda s: s if red_verdict(s) > 40 else None)(p.image("wrong")), 5)
    if counter(wrong, "wrong") == counter(start, "wrong"):
        raise Failure(f"the wrong counter did not change ({wrong.path})")
    if counter(wrong, "right") != counter(start, "right"):
        raise Failure(f"the right counter changed on a wrong answer ({wrong.path})")

    p.click(e2e.answer_button(right_answer))
    p.wait_for_colour(e2e.indicator(right_answer), e2e.GREEN, True)
    right = p.image("right")
    if red_verdict(right):
        raise Failure(f"the verdict line still shows red text after the right answer ({right.path})")
    if counter(right, "right") == counter(wrong, "right"):
        raise Failure(f"the right counter did not change ({right.path})")


# What the program must hand UI Automation with every phrase (uia_recorder.cpp logs them).
NOTIFICATION_KIND = "2"  # NotificationKind_ActionCompleted
NOTIFICATION_PROCESSING = "3"  # NotificationProcessing_MostRecent: the newest phrase drops a stale one
SERVER_SIDE_PROVIDER = 0x2  # ProviderOptions_ServerSideProvider
REPEAT_BUTTON = harness.control_center("Btn_2")  # «повторить»
NOTIFICATION_WAIT = 15  # s


class Notifications:
    """The stand-in's log of the notifications raised, read as it grows."""

    def __init__(self, path):
        self.path = path
        self.lines = []

    def read(self):
        try:
            with open(self.path, "rb") as f:
                data = f.read()
        except FileNotFoundError:
            data = b""
        self.lines = data[:data.rfind(b"\n") + 1].decode("utf-8", "replace").splitlines()
        return len(self.lines)


def drill_steps():
    """(step, seconds to wait first, what to click, what is said, what must not be) along
    the drill the Orca test walks."""
    say, button, errors = orca.SAY, e2e.answer_button, 1
    yield "start", 0, None, say["task"](1), ()
    yield "«далее» before an answer", 0, e2e.NEXT_BUTTON, say["not done"], ()
    wrong = orca.TASK_1_WRONG
    yield f"task 1: wrong answer {wrong}", 0, button(wrong), say["wrong"](errors), orca.NOT_RIGHT
    for n, right in enumerate(orca.ANSWERS, start=1):
        if n > 1:
            yield f"«далее» to task {n}", 0, e2e.NEXT_BUTTON, say["task"](n), ()
        if n == 2:
            yield "stopwatch: start", 0, e2e.START_BUTTON, say["stopwatch started"], ()
            yield "stopwatch: pause", orca.PAUSED_AFTER, e2e.PAUSE_BUTTON, say["stopwatch paused"], [orca.ZERO_TIME]
            yield "stopwatch: reset", 0, e2e.RESET_BUTTON, say["stopwatch reset"], ()
        said = say["right"](n) if n < orca.TASKS else say["finished"](errors)
        yield f"task {n}: right answer {right}", 0, button(right), said, orca.NOT_WRONG
    yield "«повторить»", 0, REPEAT_BUTTON, say["again"], ()


def case_notifications(prefix, folder, artifacts, recorder):
    """The drill as the Orca test walks it, by mouse, with a recording UIAutomationCore.dll:
    every step raises one notification, on the lesson window, kind ActionCompleted, the
    newest replacing a stale one, saying in order what Orca says on Linux."""
    shutil.copy(recorder, prefix.drive_c("windows", "system32", "uiautomationcore.dll"))
    prefix.env["WINEDLLOVERRIDES"] += ";uiautomationcore=n"
    prefix.env["FD_UIA_LOG"] = "C:\\notifications.log"
    log = Notifications(prefix.drive_c("notifications.log"))
    p = WineProgram(os.path.join(folder, EXE), artifacts, "notifications", prefix)

    def check():
        try:
            p.find_window()
            for step, wait, button, said, forbid in drill_steps():
                time.sleep(wait)
                before = log.read()
                if button:
                    p.click(button)
                poll(f"a notification after {step}", lambda: log.read() > before, NOTIFICATION_WAIT)
                time.sleep(0.3)  # long enough for a second notification to show
                log.read()
                check_notifications(step, log.lines[before:], said, forbid)
        finally:
            print("notifications raised (kind, processing, activity, provider options, window, text):\n  "
                  + "\n  ".join(log.lines))
    return p, check


def check_notifications(step, lines, said, forbid):
    if len(lines) != 1:
        raise Failure(f"after {step}: {len(lines)} notifications, expected one: {lines}")
    kind, processing, activity, options, window, text = lines[0].split("\t", 5)
    if (kind, processing) != (NOTIFICATION_KIND, NOTIFICATION_PROCESSING) or not activity:
        raise Failure(f"after {step}: kind {kind}, processing {processing}, activity «{activity}»; expected "
                      f"kind {NOTIFICATION_KIND}, processing {NOTIFICATION_PROCESSING} and an activity")
    if not int(options) & SERVER_SIDE_PROVIDER or window != harness.TITLE:
        raise Failure(f"after {step}: raised by a provider with options {options} on the window «{window}», "
                      f"not by a server-side provider of the lesson window «{harness.TITLE}»")
    heard = orca.normal(text)
    if orca.heard_in_order(heard, said) != len(said) or any(orca.pattern(f).search(heard) for f in forbid):
        raise Failure(f"after {step}: «{text}» does not say, in this order, "
                      + ", ".join(orca.show(x) for x in said)
                      + (" (nor any of " + ", ".join(orca.show(x) for x in forbid) + ")" if forbid else ""))


# A generated comparison of its own seed: its options' hints are --expand's to name.
HINTS_LESSON = ('topic = "Подсказки"\n\n'
                '[[generate]]\nkind = "compare"\ncount = 1\npairs = "same_numerator"\nseed = 3\n')
HINT_FILL = (255, 248, 220)  # the hint's pale note
# Between the task's frame and the answer box, where the hint shows under a short page.
UNDER_THE_PAGE = (control_rect("Shp_z")[0], 200, control_rect("Shp_z")[2], control_rect("GB1")[1] - 200)


def case_hints(prefix, folder, artifacts, recorder):
    """A wrong pick of a generated task, by mouse, with the recording UIAutomationCore.dll:
    one notification says «Неверно.», the option's hint and the count, and the hint shows
    under the page; the right pick's says no hint, and the hint is gone."""
    shutil.copy(recorder, prefix.drive_c("windows", "system32", "uiautomationcore.dll"))
    prefix.env["WINEDLLOVERRIDES"] += ";uiautomationcore=n"
    prefix.env["FD_UIA_LOG"] = "C:\\notifications.log"
    log = Notifications(prefix.drive_c("notifications.log"))
    with open(prefix.drive_c("hints.toml"), "w", encoding="utf-8") as f:
        f.write(HINTS_LESSON)
    exe = os.path.join(folder, EXE)
    res = subprocess.run([WINE, exe, "--expand", "C:\\hints.toml"], env=prefix.env, cwd=folder, capture_output=True,
                         timeout=60, stdin=subprocess.DEVNULL)
    if res.returncode != 0:
        raise Failure(f"--expand exited {res.returncode}: {res.stderr.decode('utf-8', 'replace')}")
    task = tomllib.loads(res.stdout.decode("utf-8").replace("\r\n", "\n"))["task"][0]
    wrong = next(i for i, h in enumerate(task["hints"], start=1) if h)
    hint = task["hints"][wrong - 1]  # a generated hint is heard in its own words
    p = WineProgram(exe, artifacts, "hints", prefix, args=["C:\\hints.toml"])

    def pale(shot):
        # Nearer than the usual tolerance, which would take the white around it for the note.
        x, y, w, h = UNDER_THE_PAGE
        rgb = shot.crop((x, y), (w, h))
        return sum(1 for i in range(0, len(rgb), 3) if harness.near(rgb[i:i + 3], HINT_FILL, 10))

    def step(what, button, want):
        before = log.read()
        p.click(button)
        poll(f"a notification after {what}", lambda: log.read() > before, NOTIFICATION_WAIT)
        time.sleep(0.3)  # long enough for a second notification to show
        log.read()
        if len(log.lines) - before != 1:
            raise Failure(f"after {what}: {len(log.lines) - before} notifications, expected one")
        text = log.lines[before].split("\t", 5)[5]
        if not want(text):
            raise Failure(f"after {what}: the notification says «{text}»")

    def check():
        try:
            p.find_window()
            poll("the first task's notification", lambda: log.read() > 0, NOTIFICATION_WAIT)
            step(f"wrong answer {wrong}", e2e.answer_button(wrong), lambda t: t == f"Неверно. {hint} Ошибки 1.")
            shown = poll("the hint under the page",
                         lambda: (lambda s: s if pale(s) > 2000 else None)(p.image("hint")), 5)
            step(f"right answer {task['answer']}", e2e.answer_button(task["answer"]),
                 lambda t: t.startswith("Верно.") and hint not in t)
            gone = poll("the hint gone", lambda: (lambda s: s if pale(s) == 0 else None)(p.image("no-hint")), 5)
            print(f"pale pixels under the page: {pale(shown)} with the hint ({shown.path}), "
                  f"{pale(gone)} without ({gone.path})")
        finally:
            print("notifications raised (kind, processing, activity, provider options, window, text):\n  "
                  + "\n  ".join(log.lines))
    return p, check


def case_window(p):
    """The Linux program's window checks. Wine places the window by Windows' frame
    metrics, while openbox draws a frame of its own a few pixels apart, so the
    centring is held to those pixels rather than to one."""
    e2e.CENTRE_TOLERANCE = 3
    e2e.case_window(p)


def case_small(p):
    """On an 800 × 600 screen (FD_SCREEN): the whole window drawn smaller, in
    proportion, and its frame inside the work area, as on Linux."""
    p.find_window()
    area = harness.work_area(p.display) or (0, 0, *e2e.SCREEN_SIZE)
    x, y, w, h = p.settle()
    left, right, top, bottom = p.frame_extents() or (0, 0, 0, 0)
    outer = (x - left, y - top, w + left + right, h + top + bottom)
    p.note(f"client {w}x{h} at ({x}, {y}), frame {outer}, work area {area}")
    full = harness.CLIENT_SIZE
    if not (w < full[0] and abs(h / w - full[1] / full[0]) < 0.01):
        raise Failure(f"client {w}x{h}, expected smaller than {full[0]}x{full[1]} and in proportion")
    off = harness.off_area(outer, area)
    if off:
        raise Failure(f"the frame {outer} is off the work area {area} by {off}")
    p.screenshot("small")
    run(X_TOOL["import"], "-silent", "-window", "root", os.path.join(p.artifacts, "small-screen.png"),
        env=harness.tool_env(p.display))
    p.click(tuple(round(v * w / full[0]) for v in e2e.CLOSE_BUTTON))
    p.wait_exit(5)


WINDOW_CASES = {
    "window": case_window,
    "small": case_small,
    "answer": case_answer,
    "stopwatch": e2e.case_stopwatch,
    "close-button": e2e.case_close_button,
    "close-box": e2e.case_close_box,
}


def case_editor(prefix, folder, artifacts, lesson):
    """The lesson editor of the same exe: a lesson opened, changed and saved (once
    with a problem, which it says it saved anyway, and once mended), tried in the
    pupil's window with F5, the native «Открыть урок» dialog, and an unsaved change
    asked about before it closes."""
    shutil.copy(lesson, prefix.drive_c("урок.toml"))
    saved = prefix.drive_c("урок.toml")
    with open(saved, "rb") as f:
        original = f.read()
    p = WineProgram(os.path.join(folder, EXE), artifacts, "editor", prefix)
    p.proc.kill()  # started again with the editor's arguments
    p.proc.wait()
    p.proc = subprocess.Popen([WINE, os.path.join(folder, EXE), "--edit", r"C:\урок.toml"], env=prefix.env,
                              cwd=folder, stdin=subprocess.DEVNULL, stdout=p.log, stderr=subprocess.STDOUT)
    env = harness.tool_env()

    def window(name):
        return run("xdotool", "search", "--onlyvisible", "--name", name, env=env, check=False).split()

    def keys(wid, *names, click=None):
        harness.focus(wid, click=click)
        run("xdotool", "key", "--delay", "100", *names, env=env, timeout=60)

    def marked():
        return run("xdotool", "getwindowname", wid, env=env).strip().endswith("*")

    try:
        wid = poll("the editor's window", lambda: (window("^Редактор урока — урок.toml") or [None])[0], 90)
        p.wid = wid
        # A fraction goes into the question: a problem, saved anyway after a word about it.
        keys(wid, "ctrl+d")
        poll("the change marked", marked, 30)
        keys(wid, "ctrl+s")
        box = poll("the word that pupils cannot open it yet", lambda: (window("^Редактор урока$") or [None])[0], 30)
        keys(box, "Return")
        poll("the saved problem", lambda: b"{/}" in open(saved, "rb").read(), 30)
        # Undone and saved again: the lesson reads as it was.
        keys(wid, "ctrl+z", "ctrl+s")
        poll("the mended lesson saved", lambda: b"{/}" not in open(saved, "rb").read(), 30)
        with open(saved, "rb") as f:
            got = f.read()
        if b"\r\n" in got or not got.rstrip().endswith(original.rstrip().splitlines()[-1]):
            raise Failure(f"the saved lesson is not the one opened:\n{got.decode()}")
        left = [n for n in os.listdir(prefix.drive_c()) if n.startswith("урок") and n != "урок.toml"]
        if left:
            raise Failure(f"the save left behind {left}")
        keys(wid, "F5")
        pupil = poll("the pupil's window", lambda: (window(f"^{TITLE}$") or [None])[0], 60)
        shot = lambda name: run(X_TOOL["import"], "-window", "root", os.path.join(artifacts, f"editor-{name}.png"), env=env)
        shot("tried")
        keys(pupil, "alt+F4")
        poll("the pupil's window closed", lambda: not window(f"^{TITLE}$"), 30)
        keys(wid, "ctrl+o")
        dialog = poll("the open dialog", lambda: (window("^Открыть урок$") or [None])[0], 60)
        shot("open-dialog")
        keys(dialog, "Escape")
        poll("the dialog closed", lambda: not window("^Открыть урок$"), 30)
        # An unsaved change is asked about: cancelled, the editor stays; not saved, the file is as it was.
        with open(saved, "rb") as f:
            mended = f.read()
        # Wine gives the editor no focus back after a dialog: a click on the words
        # above the page does, as it would for a teacher.
        words = (700, 78)
        keys(wid, "ctrl+d", click=words)
        poll("the change marked", marked, 30)
        for answer in (["Escape"], ["Tab", "space"]):  # «Отмена», then «Не сохранять»
            keys(wid, "ctrl+q", click=words)
            box = poll("«Сохранить изменения?»", lambda: (window("^Редактор урока$") or [None])[0], 30)
            keys(box, *answer)
            poll("the question answered", lambda: not window("^Редактор урока$"), 30)
            if answer == ["Escape"]:
                if p.proc.poll() is not None or not window("^Редактор урока — урок.toml"):
                    raise Failure("the editor closed although closing was cancelled")
        rc = p.proc.wait(timeout=60)
        if rc != 0:
            raise Failure(f"the editor exited with {rc}")
        with open(saved, "rb") as f:
            if f.read() != mended:
                raise Failure("the file changed although the change was not saved")
    except (Failure, subprocess.SubprocessError):
        p.report()
        raise
    finally:
        p.close()


def case_install(prefix, folder, artifacts, installer):
    """Silent install, the Start-menu shortcuts, the installed program, and an uninstall
    that leaves the prefix as it found it."""
    before = prefix.files()
    prefix.wine(installer, "/S", timeout=120)
    prefix.wait()
    installed = prefix.drive_c("Program Files", "fraction-drill")  # Wine's user is an administrator
    exe = os.path.join(installed, EXE)
    for path in (exe, os.path.join(installed, "platforms", "qwindows.dll"),
                 os.path.join(installed, "licenses", "qt", "LGPL-3.0-only.txt")):
        if not os.path.isfile(path):
            raise Failure(f"the installer did not install {os.path.relpath(path, prefix.dir)}")
    shortcut = prefix.drive_c("ProgramData", "Microsoft", "Windows", "Start Menu", "Programs", "Дроби", "Дроби.lnk")
    if not os.path.isfile(shortcut):
        found = sorted(f for f in prefix.files() - before if f.endswith(".lnk"))
        raise Failure(f"no Start-menu shortcut {os.path.relpath(shortcut, prefix.dir)}; new shortcuts: {found}")
    for name, option in (("Редактор уроков", "--edit"), ("Результаты учеников", "--results")):
        extra = os.path.join(os.path.dirname(shortcut), name + ".lnk")
        if not os.path.isfile(extra):
            raise Failure(f"no Start-menu shortcut «{name}» beside «Дроби»")
        link = read_lnk(extra)
        if not (link["target"] or "").lower().endswith("\\fraction-drill\\" + EXE) or link.get("arguments") != option:
            raise Failure(f"«{name}» should start {EXE} {option}; it holds {link}")
    # «Дроби» in a .toml file's Open with list, without taking the default.
    classes = r"HKLM\Software\Classes"
    if registry_value(prefix, classes + r"\.toml\OpenWithProgids", "fraction-drill.lesson") is None:
        raise Failure("the installer did not add fraction-drill.lesson to .toml's OpenWithProgids")
    command = registry_value(prefix, classes + r"\fraction-drill.lesson\shell\open\command") or ""
    if not (command.lower().endswith(f'\\{EXE}" "%1"') and command.startswith('"C:\\')):
        raise Failure(f"the ProgID opens a lesson with {command!r}")
    if "fraction-drill" in (registry_value(prefix, classes + r"\.toml") or ""):
        raise Failure("the installer made «Дроби» the default program for .toml files")
    # Started as a teacher starts it: through the shortcut.
    run_and_close(prefix, exe, artifacts, "install-run", shortcut)
    results_from_shortcut(prefix, artifacts, os.path.join(os.path.dirname(shortcut), "Результаты учеников.lnk"))

    uninstaller = os.path.join(installed, "Uninstall.exe")
    prefix.wine(uninstaller, "/S", timeout=120)
    prefix.wait()  # it runs on from a copy of itself in the temporary folder
    left = sorted(prefix.files() - before)
    if left:
        raise Failure("the uninstaller left behind: " + ", ".join(left[:20]))
    for key in (r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\fraction-drill",
                r"HKLM\Software\Classes\fraction-drill.lesson"):
        if prefix.wine("reg", "query", key, check=False).returncode == 0:
            raise Failure(f"the uninstaller left the registry key {key}")
    if registry_value(prefix, r"HKLM\Software\Classes\.toml\OpenWithProgids", "fraction-drill.lesson") is not None:
        raise Failure("the uninstaller left fraction-drill.lesson in .toml's OpenWithProgids")


def results_from_shortcut(prefix, artifacts, link):
    """«Результаты учеников» from the Start menu, on a PC where no results folder was
    shown yet: the teacher's window first asks for the folder; declined, the program
    ends with 0. Wine's folder dialog keeps its own title, «Select Folder», where
    Windows shows the program's «Папка с результатами учеников»."""
    p = ShortcutProgram(link, artifacts, "install-results", prefix)
    try:
        p.wid = poll("the folder dialog of «Результаты учеников»",
                     lambda: (harness.find_windows("Папка с результатами учеников")
                              or harness.find_windows("Select Folder")), 90)[0]
        p.screenshot("folder-dialog")
        p.key("Escape")
        p.expect_exit(60, "the folder dialog declined")
    except Failure:
        p.report()
        raise
    finally:
        p.close()


def case_zip(prefix, folder, artifacts, archive):
    """The portable zip, unpacked anywhere (a USB stick), runs as it is."""
    stick = prefix.drive_c("stick")
    with zipfile.ZipFile(archive) as z:
        z.extractall(stick)
    tops = os.listdir(stick)
    if len(tops) != 1:
        raise Failure(f"the zip should hold one folder, holds {tops}")
    # No Start menu for a zip: the editor and the results window are started from
    # batch files beside the program.
    for name, option in (("Редактор уроков", "--edit"), ("Результаты учеников", "--results")):
        batch = os.path.join(stick, tops[0], name + ".cmd")
        if not os.path.isfile(batch):
            raise Failure(f"the zip has no «{name}.cmd» beside the program")
        with open(batch, "rb") as f:
            if f'"%~dp0fraction-drill.exe" {option} %*\r\n'.encode() not in f.read():
                raise Failure(f"«{name}.cmd» does not start fraction-drill.exe {option} from its own folder")
    run_and_close(prefix, os.path.join(stick, tops[0], EXE), artifacts, "zip-run")



# --- shortcuts and the registry ------------------------------------------------

def read_lnk(path):
    """What a Shell link (.lnk) holds: its target's path (from LinkInfo, else the
    relative path), arguments, working folder, description and icon."""
    import struct
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 0x4C or struct.unpack_from("<I", data, 0)[0] != 0x4C:
        raise Failure(f"{path} is not a Shell link")
    flags = struct.unpack_from("<I", data, 0x14)[0]
    at = 0x4C
    if flags & 0x1:  # HasLinkTargetIDList
        at += 2 + struct.unpack_from("<H", data, at)[0]
    target = None
    if flags & 0x2:  # HasLinkInfo
        size, header, _, _, local = struct.unpack_from("<IIIII", data, at)
        if header >= 0x24:
            start = at + struct.unpack_from("<I", data, at + 28)[0]
            end = start
            while data[end:end + 2] != b"\0\0":
                end += 2
            target = data[start:end].decode("utf-16-le")
        elif local:
            target = data[at + local:data.index(b"\0", at + local)].decode("cp1252")
        at += size
    unicode = bool(flags & 0x80)
    fields = {}
    for bit, name in ((0x4, "description"), (0x8, "relative"), (0x10, "workdir"), (0x20, "arguments"),
                      (0x40, "icon")):
        if flags & bit:
            count = struct.unpack_from("<H", data, at)[0]
            width = 2 if unicode else 1
            raw = data[at + 2:at + 2 + count * width]
            fields[name] = raw.decode("utf-16-le" if unicode else "cp1252").rstrip("\0")  # Wine counts the NUL
            at += 2 + count * width
    fields["target"] = target or fields.get("relative")
    return fields


def windows_path(prefix, path):
    return "C:\\" + os.path.relpath(path, prefix.drive_c()).replace("/", "\\")


def registry_value(prefix, key, value=None):
    """The value (the key's default when None) as reg prints it, or None where there is none."""
    res = prefix.wine("reg", "query", key, *(["/v", value] if value else ["/ve"]), check=False)
    if res.returncode != 0:
        return None
    for line in res.stdout.splitlines():
        parts = line.strip().split(None, 2)
        if len(parts) >= 2 and parts[1].startswith("REG_"):
            return parts[2] if len(parts) == 3 else ""
    return None


def case_editor_files(prefix, folder, artifacts, probe):
    """The editor's files: a lesson saved over itself and into a folder that is gone; the
    pupils' shortcut to a lesson in a Cyrillic folder, written as the editor writes it
    (twice: over the first), holds the program, the quoted lesson, its folder and
    topic, and started as a desktop starts it, opens the lesson."""
    # The program in a Latin folder, as installed: Wine keeps a link's target in LinkInfo
    # in the ANSI code page only, and cannot follow one into a Cyrillic folder (Windows can).
    program = prefix.drive_c("Drobi")
    shutil.copytree(folder, program)
    shutil.copy(probe, program)
    exe = os.path.join(program, os.path.basename(probe))
    lessons = prefix.drive_c("уроки 5 «Б»")
    os.makedirs(lessons)
    lesson = os.path.join(lessons, "сравнение дробей.toml")
    with open(lesson, "w", encoding="utf-8") as f:
        f.write('topic = "Сравнение дробей"\n[[task]]\nquestion = "Да?"\noptions = ["да", "нет"]\nanswer = 1\n')
    desktop = prefix.drive_c("users", "Public", "Desktop")
    os.makedirs(desktop, exist_ok=True)
    shortcut = os.path.join(desktop, "Сравнение дробей.lnk")
    for _ in range(2):  # a second time over the first
        res = prefix.wine(windows_path(prefix, exe), "--write", windows_path(prefix, shortcut),
                          windows_path(prefix, lesson), check=False)
        if res.returncode != 0:
            raise Failure(f"writing the shortcut failed: {res.stdout.strip()} {res.stderr.strip()[-300:]}")
    # Saving, as the editor saves a lesson: over the old file, nothing left beside it;
    # into a folder that is gone, a plain message and no file.
    for text in ("первый", "второй"):
        prefix.wine(windows_path(prefix, exe), "--save", windows_path(prefix, lesson), text)
    with open(lesson, encoding="utf-8") as f:
        if f.read() != "второй":
            raise Failure("a save over the lesson did not replace it")
    if sorted(os.listdir(lessons)) != [os.path.basename(lesson)]:
        raise Failure(f"saving left {sorted(os.listdir(lessons))} in the lesson's folder")
    gone = prefix.drive_c("флешка", "урок.toml")
    res = prefix.wine(windows_path(prefix, exe), "--save", windows_path(prefix, gone), "x", check=False)
    if res.returncode == 0 or "больше нет" not in res.stderr or os.path.exists(os.path.dirname(gone)):
        raise Failure(f"a save into a missing folder gave {res.returncode}: {res.stderr.strip()[-300:]}")
    with open(lesson, "w", encoding="utf-8") as f:
        f.write('topic = "Сравнение дробей"\n[[task]]\nquestion = "Да?"\noptions = ["да", "нет"]\nanswer = 1\n')

    left = sorted(os.listdir(desktop))
    if left != [os.path.basename(shortcut)]:
        raise Failure(f"the desktop holds {left}, not the one shortcut")
    link = read_lnk(shortcut)
    want = {"target": windows_path(prefix, exe), "arguments": f'"{windows_path(prefix, lesson)}"',
            "workdir": windows_path(prefix, lessons), "description": "Сравнение дробей"}
    for key, value in want.items():
        # Wine writes LinkInfo's path in the ANSI code page only, a Cyrillic letter as "?".
        ansi = value.encode("cp1252", "replace").decode("cp1252")
        if (link.get(key) or "").lower() not in (value.lower(), ansi.lower()):
            raise Failure(f"the shortcut's {key} is {link.get(key)!r}, not {value!r}; it holds {link}")
    res = prefix.wine("start", windows_path(prefix, shortcut), check=False)
    if res.returncode != 0:
        raise Failure(f"wine start on the shortcut failed ({res.returncode}): {res.stdout} {res.stderr[-500:]}")
    prefix.wait()
    got = os.path.join(program, "args.txt")
    if not os.path.isfile(got):
        raise Failure("the shortcut did not start its program")
    with open(got, encoding="utf-8") as f:
        args = f.read().splitlines()
    if args != [windows_path(prefix, lesson)]:
        raise Failure(f"started through the shortcut, the program got {args}")


def case_libraries(prefix, folder, artifacts, probe):
    """The teacher's window's libraries from the program folder: libxlsxwriter writes a
    workbook and Qt Charts a chart that Print Support prints to PDF, each into a Cyrillic
    folder under a Cyrillic name (libxlsxwriter's MinGW build would take the name in the
    ANSI code page); a text that looks like a formula stays a text. Qt's own Russian
    words are found where the results window asks Qt for them."""
    program = prefix.drive_c("Drobi")
    shutil.copytree(folder, program)
    shutil.copy(probe, program)
    exe = windows_path(prefix, os.path.join(program, os.path.basename(probe)))
    results = prefix.drive_c("результаты 5 «Б»")
    os.makedirs(results)
    book, pdf = os.path.join(results, "Итоги урока.xlsx"), os.path.join(results, "Диаграмма.pdf")
    for option, path in (("--xlsx", book), ("--pdf", pdf)):
        res = prefix.wine(exe, option, windows_path(prefix, path), check=False, timeout=120)
        if res.returncode != 0 or not os.path.isfile(path):
            raise Failure(f"{option} into {windows_path(prefix, path)} exited {res.returncode}, "
                          f"left {sorted(os.listdir(results))}: {res.stderr.strip()[-400:]}")
    with zipfile.ZipFile(book) as z:
        workbook, sheet, strings = (z.read(f"xl/{n}.xml").decode("utf-8")
                                    for n in ("workbook", "worksheets/sheet1", "sharedStrings"))
    if 'name="Ученики"' not in workbook:
        raise Failure(f"the workbook does not name its sheet «Ученики»: {workbook[-400:]}")
    if "<f>" in sheet or "<t>=1+1</t>" not in strings or "<t>Ученик</t>" not in strings:
        raise Failure(f"the texts are not text cells: sheet {sheet[-400:]}, strings {strings[-300:]}")
    if '<c r="B2"><v>8</v></c>' not in sheet:
        raise Failure(f"the number is not a number cell: {sheet[-400:]}")
    # Qt's own words in Russian, where the results window asks Qt for them.
    res = prefix.wine(exe, "--translations", check=False)
    if res.returncode != 0 or "Копировать" not in res.stdout:
        raise Failure(f"Qt's Russian words not found from the program folder ({res.returncode}): "
                      f"{res.stdout.strip()} {res.stderr.strip()[-300:]}")
    print(res.stdout.strip())
    shutil.copy(pdf, os.path.join(artifacts, "libraries-chart.pdf"))
    page = os.path.join(artifacts, "libraries-chart")
    run(PDFTOPPM, "-png", "-r", "50", "-singlefile", pdf, page, timeout=60)
    chart = harness.Image.load(page + ".png")
    # The bars, in the chart theme's first colour (a blue).
    bars = sum(1 for i in range(0, len(chart.rgb), 3)
               if chart.rgb[i + 2] > 150 and chart.rgb[i] < 100 and chart.rgb[i + 2] - chart.rgb[i + 1] > 30)
    print(f"the PDF's page {chart.width}x{chart.height}: {bars} bar pixels")
    if bars < 200:
        raise Failure(f"the printed chart shows no bars ({bars} blue pixels; {page}.png)")


def case_libraries_temp(prefix, folder, artifacts, probe):
    """A teacher whose user name is outside the ANSI code page (a Tatar «Гөлназ» on a
    Russian Windows, a Cyrillic name on an English one): %TMP% and the export's own
    temporary folder both in her profile. libxlsxwriter makes its temporary files
    there all the same, not in the program's folder, which a teacher cannot write to
    (here a read-only mount as the current folder)."""
    temp = prefix.drive_c("users", "Гөлназ", "Temp")
    os.makedirs(temp)
    for name in ("TMP", "TEMP"):
        prefix.wine("reg", "add", r"HKCU\Environment", "/v", name, "/t", "REG_SZ",
                    "/d", windows_path(prefix, temp), "/f")
    prefix.wait()
    program = tempfile.mkdtemp(prefix="fd-wine-program-")
    try:
        shutil.copytree(folder, program, dirs_exist_ok=True)
        shutil.copy(probe, program)
        locked = os.path.join(program, "locked")
        os.makedirs(locked)
        res = subprocess.run(["mount", "-t", "tmpfs", "-o", "ro,size=64k", "fd-ro", locked],
                             capture_output=True, text=True)
        if res.returncode != 0:
            print(f"SKIP: a read-only folder could not be mounted here: {res.stderr.strip()}")
            sys.exit(77)
        try:
            book = prefix.drive_c("Итоги урока.xlsx")
            exe = os.path.join(program, os.path.basename(probe))
            res = subprocess.run([WINE, exe, "--xlsx", windows_path(prefix, book), windows_path(prefix, temp)],
                                 env=prefix.env, cwd=locked, capture_output=True, text=True, timeout=120,
                                 stdin=subprocess.DEVNULL)
            if res.returncode != 0 or not zipfile.is_zipfile(book):
                raise Failure(f"with %TMP% in «{windows_path(prefix, temp)}» the workbook was not written "
                              f"({res.returncode}): {res.stderr.strip()[-400:]}")
            if os.listdir(temp):
                raise Failure(f"the temporary files were left behind: {os.listdir(temp)}")
        finally:
            prefix.wait()
            subprocess.run(["umount", locked], check=False)
    finally:
        shutil.rmtree(program, ignore_errors=True)


# The pupil and the share of the results case: a Cyrillic folder on a school
# server, reached by its UNC path, which Wine maps to dosdevices/unc/SERVER/SHARE.
PUPIL, CLASS = "Petrova Anya", "5B"
SERVER, SHARE, RESULTS_FOLDER = "school", "klass", "результаты 5 Б"
RESULTS_UNC = f"\\\\{SERVER}\\{SHARE}\\{RESULTS_FOLDER}"
RESULT_WAIT = 30  # s


def results_options_missing(prefix, exe):
    """The command-line options of the results that this build's program lacks."""
    res = prefix.wine(exe, "--help", check=False)
    text = res.stdout + res.stderr
    return [o for o in ("--results-folder", "--results", "--export") if not re.search(rf"{o}(?![-\w])", text)]


def visible_windows():
    env = harness.tool_env()
    return set(run("xdotool", "search", "--onlyvisible", "--name", ".", env=env, check=False).split())


def window_name(wid):
    return run("xdotool", "getwindowname", wid, env=harness.tool_env(), check=False).strip()


def pupil_round(prefix, exe, artifacts, case, wrong_first=True, finish=True):
    """The pupil's program on the results share: the name dialog filled in by keyboard,
    then the drill, task 1 first answered wrongly; finished (every task right) or closed
    mid-round. Returns once the program has ended."""
    before = visible_windows()
    p = WineProgram(exe, artifacts, case, prefix, args=("--results-folder", RESULTS_UNC))
    env = harness.tool_env()
    try:
        # The dialog has the lesson window's title, in a smaller window.
        dialog = poll("the dialog asking the pupil's name",
                      lambda: sorted(w for w in visible_windows() - before
                                     if harness.geometry(w, p.display)[2] < harness.CLIENT_SIZE[0]), 90)[0]
        p.note(f"name dialog {dialog} «{window_name(dialog)}»")
        harness.focus(dialog)
        # The class is remembered on the PC: typed over whatever it shows.
        run("xdotool", "type", "--delay", "80", PUPIL, env=env, timeout=60)
        run("xdotool", "key", "--delay", "80", "Tab", "ctrl+a", env=env)
        run("xdotool", "type", "--delay", "80", CLASS, env=env, timeout=60)
        run("xdotool", "key", "Return", env=env)
        p.wid = poll("the lesson window", lambda: [w for w in visible_windows() - before - {dialog}
                                                    if window_name(w).startswith(TITLE)], 60)[0]
        p.note(f"lesson window «{window_name(p.wid)}»")
        p.settle()
        answers = [t["answer"] for t in LESSON["task"]]
        for n, right in enumerate(answers if finish else answers[:2], start=1):
            if n > 1:
                p.click(e2e.NEXT_BUTTON)
            if n == 1 and wrong_first:
                wrong = 1 if right != 1 else 2
                p.click(e2e.answer_button(wrong))
                p.wait_for_colour(e2e.indicator(wrong), e2e.RED, True)
            p.click(e2e.answer_button(right))
            p.wait_for_colour(e2e.indicator(right), e2e.GREEN, True)
        p.screenshot(f"{case}-end")
        p.click(e2e.CLOSE_BUTTON)
        p.wait_exit(30)
    except (Failure, subprocess.SubprocessError):
        p.report()
        raise
    finally:
        p.close()


def result_files(folder):
    try:
        return sorted(n for n in os.listdir(folder) if n.endswith(".json"))
    except FileNotFoundError:
        return []


def outbox_files(prefix):
    """The round files kept under the users' local application data (the outbox)."""
    found = []
    for local in (prefix.drive_c("users", u, "AppData", "Local") for u in os.listdir(prefix.drive_c("users"))):
        for base, _, names in os.walk(local):
            found += [os.path.join(base, n) for n in names if n.endswith(".json")]
    return sorted(found)


def case_results(prefix, folder, artifacts):
    """The pupils' rounds on a school share under Windows: written by the program through
    the share's UNC path into a Cyrillic folder; kept in the outbox under %LOCALAPPDATA%
    while the share is gone and sent, once and as it was, by the next start, whose own
    round follows; then read back by the teacher's --results FOLDER --export, as a
    spreadsheet's CSV and as a workbook under a Cyrillic name."""
    exe = os.path.join(folder, EXE)
    missing = results_options_missing(prefix, exe)
    if missing:
        print(f"SKIP: this build's {EXE} has no {', '.join(missing)} (the pupils' results are not in it)")
        sys.exit(77)
    share = tempfile.mkdtemp(prefix="fd-wine-share-")
    results = os.path.join(share, RESULTS_FOLDER)
    os.makedirs(results)
    unc = os.path.join(prefix.dir, "dosdevices", "unc", SERVER)
    os.makedirs(unc)
    link = os.path.join(unc, SHARE)
    try:
        os.symlink(share, link)
        pupil_round(prefix, exe, artifacts, "results-share")
        first = poll("the finished round in the share's folder", lambda: result_files(results), RESULT_WAIT)
        if len(first) != 1:
            raise Failure(f"one round gave {first} in the share's folder")
        # The share gone (the network down): the round, closed mid-way, waits in the outbox.
        os.unlink(link)
        pupil_round(prefix, exe, artifacts, "results-outbox", finish=False)
        kept = poll("the round in the outbox under %LOCALAPPDATA%", lambda: outbox_files(prefix), RESULT_WAIT)
        if len(kept) != 1 or result_files(results) != first:
            raise Failure(f"with the share gone: outbox {kept}, share {result_files(results)}")
        with open(kept[0], "rb") as f:
            waiting = f.read()
        # Back again: the next start sends it, once, as it was, then delivers its own round.
        os.symlink(share, link)
        pupil_round(prefix, exe, artifacts, "results-send", wrong_first=False)
        every = poll("the outbox's round and the new one in the share",
                     lambda: (lambda r: r if len(r) >= 3 else None)(result_files(results)), RESULT_WAIT)
        poll("the outbox emptied", lambda: not outbox_files(prefix), RESULT_WAIT)
        time.sleep(1)  # long enough for a second copy to show
        if result_files(results) != every or len(every) != 3:
            raise Failure(f"three rounds gave {result_files(results)} in the share's folder")
        name = os.path.basename(kept[0])
        if name not in every:
            raise Failure(f"the outbox's {name} is not in the share: {every}")
        with open(os.path.join(results, name), "rb") as f:
            if f.read() != waiting:
                raise Failure(f"the round sent from the outbox is not the one kept there ({name})")
        # The teacher's export, without a window.
        csv_path = prefix.drive_c("итоги.csv")
        res = prefix.wine(exe, "--results", RESULTS_UNC, "--export", "C:\\итоги.csv", check=False, timeout=120)
        if res.returncode != 0 or not os.path.isfile(csv_path):
            raise Failure(f"--results {RESULTS_UNC} --export exited {res.returncode}: {res.stderr.strip()[-500:]}")
        check_export(csv_path)
        # The same as a workbook, under a Cyrillic name.
        book = prefix.drive_c("итоги 5 Б.xlsx")
        res = prefix.wine(exe, "--results", RESULTS_UNC, "--export", windows_path(prefix, book), check=False,
                          timeout=120)
        if res.returncode != 0 or not zipfile.is_zipfile(book):
            raise Failure(f"--export {windows_path(prefix, book)} exited {res.returncode}: {res.stderr.strip()[-500:]}")
        with zipfile.ZipFile(book) as z:
            strings = z.read("xl/sharedStrings.xml").decode("utf-8")
        if f"<t>{PUPIL}</t>" not in strings or "<t>Ученик</t>" not in strings:
            raise Failure(f"the workbook does not hold the pupil and the columns: {strings[:400]}")
    finally:
        if os.path.islink(link):
            os.unlink(link)
        # What the share received, kept with the screenshots.
        shutil.copytree(results, os.path.join(artifacts, "results-share"), dirs_exist_ok=True)
        shutil.rmtree(share, ignore_errors=True)


def check_export(path):
    """The three rounds in the CSV the export wrote: UTF-8 with a BOM, «;» between the
    cells, the pupil and class as typed; finished with 1 error and with none, and one
    closed after two tasks, the first answered wrongly."""
    import csv
    with open(path, "rb") as f:
        data = f.read()
    if not data.startswith(b"\xef\xbb\xbf"):
        raise Failure("the export has no UTF-8 byte order mark")
    rows = list(csv.reader(data[3:].decode("utf-8").splitlines(), delimiter=";"))
    head, body = rows[0], rows[1:]
    print("export:\n  " + "\n  ".join(";".join(r) for r in rows))
    for column in ("Ученик", "Класс", "Закончено", "Ошибки"):
        if column not in head:
            raise Failure(f"the export has no column «{column}»: {head}")
    cell = lambda row, column: row[head.index(column)]
    if len(body) != 3 or any((cell(r, "Ученик"), cell(r, "Класс")) != (PUPIL, CLASS) for r in body):
        raise Failure(f"the export should hold three rounds of {PUPIL}, {CLASS}: {body}")
    rounds = sorted((cell(r, "Закончено"), cell(r, "Ошибки")) for r in body)
    if rounds != [("да", "0"), ("да", "1"), ("нет", "1")]:
        raise Failure(f"expected finished rounds with 0 and 1 errors and an unfinished one with 1, got {rounds}")


def console_text(prefix, exe, *args):
    """What the program writes in a console: Wine gives a terminal's console to a
    program started on it, here a pseudo-terminal. Its answer, without the
    terminal's control sequences and line breaks."""
    master, slave = pty.openpty()
    proc = subprocess.Popen([WINE, exe, *args], env=prefix.env, cwd=os.path.dirname(exe),
                            stdin=slave, stdout=slave, stderr=slave)
    os.close(slave)
    out = b""
    while True:
        try:
            chunk = os.read(master, 65536)
        except OSError:  # the program's end closed the terminal
            break
        if not chunk:
            break
        out += chunk
    os.close(master)
    proc.wait(timeout=60)
    text = re.sub(r"\x1b\[[0-9;?]*[A-Za-z]", "", out.decode("utf-8", "replace"))
    return proc.returncode, re.sub(r"\s+", "", text)


def case_console(prefix, folder, lesson):
    """--check, --spoken, --help and --version show their Russian words in a
    console, whose code page (437 here) is not UTF-8, and write them in UTF-8
    when redirected, as on Linux; a file with problems is told as on Linux."""
    shutil.copy(lesson, prefix.drive_c("comparing.toml"))
    with open(prefix.drive_c("bad.toml"), "w", encoding="utf-8") as f:
        f.write('topic = "т"\n[[task]]\nquestion = "{1/2"\noptions = ["а", "б"]\nanswer = 1\n')
    exe = os.path.join(folder, EXE)
    expected = [
        (["--check", "C:\\comparing.toml"], 0, "C:\\comparing.toml: ошибок нет, заданий: 5"),
        (["--spoken", "C:\\comparing.toml"], 0, "Задание 3 из пяти. Какая из дробей меньше единицы? Вариант 1, "
                                                 "девять восьмых."),
        (["--help"], 0, "Обыкновенные дроби: задания к уроку в одном окне"),
        (["--version"], 0, "fraction-drill "),
        (["--check", "C:\\bad.toml"], 1, "C:\\bad.toml:3:13: в вопросе: скобка «{» не закрыта скобкой «}»"),
    ]
    for args, code, words in expected:
        rc, seen = console_text(prefix, exe, *args)
        if rc != code or re.sub(r"\s+", "", words) not in seen:
            raise Failure(f"in a console, {' '.join(args)} exited {rc} and showed «{seen[:600]}»; "
                          f"wanted {code} and «{words}»")
        res = subprocess.run([WINE, exe, *args], env=prefix.env, cwd=folder, capture_output=True,
                             timeout=60, stdin=subprocess.DEVNULL)
        redirected = (res.stdout + res.stderr).decode("utf-8", "replace")
        if res.returncode != code or words not in redirected:
            raise Failure(f"redirected, {' '.join(args)} exited {res.returncode} and wrote «{redirected[:600]}»; "
                          f"wanted {code} and «{words}»")


def case_generated(prefix, folder, linux_program):
    """A lesson's generated tasks from one seed are the same tasks on Windows as on
    Linux: the engine's output is fixed by the standard and our own rule maps it to a
    range, whatever the standard library. Compared as --expand writes them out."""
    if not linux_program or not os.access(linux_program, os.X_OK):
        print(f"SKIP: no Linux program at {linux_program!r} to compare with")
        sys.exit(77)
    lesson = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "lessons", "generated.toml")
    shutil.copy(lesson, prefix.drive_c("generated.toml"))
    for seed in ("7", "18446744073709551615"):
        res = subprocess.run([WINE, os.path.join(folder, EXE), "--expand", "--seed", seed, "C:\\generated.toml"],
                             env=prefix.env, cwd=folder, capture_output=True, timeout=60, stdin=subprocess.DEVNULL)
        linux = subprocess.run([linux_program, "--expand", "--seed", seed, lesson], capture_output=True, timeout=60,
                               stdin=subprocess.DEVNULL, env={**os.environ, "QT_QPA_PLATFORM": "offscreen"})
        got, want = res.stdout.decode("utf-8", "replace").replace("\r\n", "\n"), linux.stdout.decode("utf-8")
        if res.returncode != 0 or linux.returncode != 0 or "[[task]]" not in want or got != want:
            raise Failure(f"--seed {seed}: Windows exited {res.returncode} and wrote «{got[:400]}», "
                          f"Linux exited {linux.returncode} and wrote «{want[:400]}»")


def run_and_close(prefix, exe, artifacts, case, shortcut=None):
    p = ShortcutProgram(shortcut, artifacts, case, prefix) if shortcut else WineProgram(exe, artifacts, case, prefix)
    try:
        e2e.case_close_button(p)
    except Failure:
        p.report()
        raise
    finally:
        p.close()


def main():
    # ctest's timeout sends TERM: unwind, so Wine is stopped too.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("terminated"))
    cases = [*WINDOW_CASES, "same-pictures", "scaled", "install", "zip", "notifications", "hints", "editor-files",
             "console", "editor", "generated", "libraries", "libraries-temp", "results"]
    if len(sys.argv) not in (4, 5) or sys.argv[1] not in cases:
        sys.exit(f"usage: test_wine.py {{{'|'.join(cases)}}} ARTIFACT_DIR FOLDER [FILE]")
    case, artifacts, folder = sys.argv[1:4]
    extra = sys.argv[4] if len(sys.argv) == 5 else None
    os.makedirs(artifacts, exist_ok=True)
    booted = time.monotonic()
    prefix = Prefix(dpi=144 if case == "scaled" else 96)
    print(f"fresh Wine prefix booted in {time.monotonic() - booted:.1f} s")
    p = None
    try:
        if case in WINDOW_CASES:
            p = WineProgram(os.path.join(folder, EXE), artifacts, case, prefix)
            WINDOW_CASES[case](p)
        elif case in ("same-pictures", "scaled"):
            p, check = (case_same_pictures if case == "same-pictures" else case_scaled)(
                prefix, folder, artifacts, extra)
            check()
        elif case == "install":
            case_install(prefix, folder, artifacts, extra)
        elif case == "notifications":
            p, check = case_notifications(prefix, folder, artifacts, extra)
            check()
        elif case == "hints":
            p, check = case_hints(prefix, folder, artifacts, extra)
            check()
        elif case == "editor-files":
            case_editor_files(prefix, folder, artifacts, extra)
        elif case == "console":
            case_console(prefix, folder, extra)
        elif case == "editor":
            case_editor(prefix, folder, artifacts, extra)
        elif case == "generated":
            case_generated(prefix, folder, extra)
        elif case == "results":
            case_results(prefix, folder, artifacts)
        elif case == "libraries-temp":
            case_libraries_temp(prefix, folder, artifacts, extra)
        elif case == "libraries":
            case_libraries(prefix, folder, artifacts, extra)
        else:
            case_zip(prefix, folder, artifacts, extra)
        print(f"{case}: ok")
    except (Failure, subprocess.SubprocessError) as e:
        print(f"{case}: FAILED: {e}")
        if p:
            p.report()
        sys.exit(1)
    finally:
        if p:
            p.close()
        prefix.close()


if __name__ == "__main__":
    main()
