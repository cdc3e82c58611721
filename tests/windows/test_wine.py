#!/usr/bin/env python3
"""The Windows program under Wine, checked as the Linux program is checked.

Run inside tests/e2e/xsession.sh:
  test_wine.py CASE ARTIFACT_DIR FOLDER [LINUX_PROGRAM | INSTALLER | ZIP]
FOLDER is the program folder (build/windows/fraction-drill). Each case boots a
Wine prefix of its own, so no run can change the next. The lesson's fonts are
not in Wine: the prefix gets the metric-compatible Liberation faces under
their names, so the layout is the one the Linux program shows. On failure a
case prints what it saw and leaves a screenshot in ARTIFACT_DIR.
"""

import math
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import test_window as e2e  # noqa: E402  (the window checks, shared with the Linux program)

Failure, poll, run = e2e.Failure, e2e.poll, e2e.run

WINE = shutil.which("wine64") or "/usr/lib/wine/wine64"  # Debian keeps it off PATH
WINESERVER = shutil.which("wineserver") or "/usr/lib/wine/wineserver"
EXE = "fraction-drill.exe"

# A test fixture, not part of the program: the faces the lesson asks for, as Wine
# "replacements" (fonts known under another name) by the Liberation faces.
FONT_STAND_INS = {
    "Times New Roman": "Liberation Serif",
    "Arial": "Liberation Sans",
    "MS Sans Serif": "Liberation Sans",
}

# Where things lie in the client area (design coordinates, scale 1).
TASK_PICTURE = (21, 45)
OWL = ((912, 256), (67, 78))
COUNTERS = {"task": (761, 44), "right": (761, 116), "wrong": (761, 188)}  # inside each box, below its title
COUNTER_SIZE = (229, 56)
VERDICT = (e2e.GROUP_BOX[0] + 288, e2e.GROUP_BOX[1] + 58)
VERDICT_SIZE = (260, 32)
# Channel levels two JPEG decoders may round a task picture apart: the Linux
# program reads it with Debian's libjpeg-turbo, the Windows one with Qt's own copy.
DECODER_ROUNDING = 4
SCALED_CLIENT_SIZE = (1506, 813)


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


class WineProgram(e2e.Program):
    """The e2e module's program, started through Wine in prefix."""

    def __init__(self, exe, artifacts, case, prefix):
        self.prepare(exe, artifacts, case, prefix)
        self.proc = subprocess.Popen([WINE, exe], env=prefix.env, cwd=os.path.dirname(exe),
                                     stdin=subprocess.DEVNULL, stdout=self.log, stderr=subprocess.STDOUT)

    def prepare(self, path, artifacts, case, prefix):
        """What the e2e module's program keeps, for a program that Wine starts."""
        self.path, self.artifacts, self.case = path, artifacts, case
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
    out = run(e2e.X_TOOL["convert"], os.path.join(e2e.GLYPH_DIR, "task01.jpg"), "-format", "%w %h", "info:")
    w, h = out.split()
    return int(w), int(h)


def regions():
    """(name, point, size) of every picture the two programs must show alike."""
    yield "task picture", TASK_PICTURE, task_picture_size()
    yield "owl", *OWL
    for i, x in enumerate(e2e.DIGIT_X):
        yield f"stopwatch digit {i + 1}", e2e.in_stopwatch(x, 42), e2e.DIGIT_SIZE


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
    linux = e2e.Program(linux_program, artifacts, case)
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
        for name, at in COUNTERS.items():
            if not same_text(got.crop(at, COUNTER_SIZE), want.crop(at, COUNTER_SIZE), COUNTER_SIZE):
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
        return shot.crop(COUNTERS[name], COUNTER_SIZE)

    def red_verdict(shot):
        region = shot.crop(VERDICT, VERDICT_SIZE)
        return sum(1 for i in range(0, len(region), 3)
                   if region[i] > 200 and region[i + 1] < 80 and region[i + 2] < 80)

    p.click(e2e.answer_button(1))  # task 1: 2 is right
    p.wait_for_colour(e2e.indicator(1), e2e.RED, True)
    wrong = poll("«неверно» in red", lambda: (lambda s: s if red_verdict(s) > 40 else None)(p.image("wrong")), 5)
    if counter(wrong, "wrong") == counter(start, "wrong"):
        raise Failure(f"the wrong counter did not change ({wrong.path})")
    if counter(wrong, "right") != counter(start, "right"):
        raise Failure(f"the right counter changed on a wrong answer ({wrong.path})")

    p.click(e2e.answer_button(2))
    p.wait_for_colour(e2e.indicator(2), e2e.GREEN, True)
    right = p.image("right")
    if red_verdict(right):
        raise Failure(f"the verdict line still shows red text after the right answer ({right.path})")
    if counter(right, "right") == counter(wrong, "right"):
        raise Failure(f"the right counter did not change ({right.path})")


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
    area = e2e.harness.work_area(p.display) or (0, 0, *e2e.SCREEN_SIZE)
    x, y, w, h = p.settle()
    left, right, top, bottom = p.frame_extents() or (0, 0, 0, 0)
    outer = (x - left, y - top, w + left + right, h + top + bottom)
    p.note(f"client {w}x{h} at ({x}, {y}), frame {outer}, work area {area}")
    full = e2e.CLIENT_SIZE
    if not (w < full[0] and abs(h / w - full[1] / full[0]) < 0.01):
        raise Failure(f"client {w}x{h}, expected smaller than {full[0]}x{full[1]} and in proportion")
    off = e2e.harness.off_area(outer, area)
    if off:
        raise Failure(f"the frame {outer} is off the work area {area} by {off}")
    p.screenshot("small")
    run(e2e.X_TOOL["import"], "-silent", "-window", "root", os.path.join(p.artifacts, "small-screen.png"),
        env=e2e.harness.tool_env(p.display))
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


def case_install(prefix, folder, artifacts, installer):
    """Silent install, the Start-menu shortcut, the installed program, and an uninstall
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
    # Started as a teacher starts it: through the shortcut.
    run_and_close(prefix, exe, artifacts, "install-run", shortcut)

    uninstaller = os.path.join(installed, "Uninstall.exe")
    prefix.wine(uninstaller, "/S", timeout=120)
    prefix.wait()  # it runs on from a copy of itself in the temporary folder
    left = sorted(prefix.files() - before)
    if left:
        raise Failure("the uninstaller left behind: " + ", ".join(left[:20]))
    key = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\fraction-drill"
    if prefix.wine("reg", "query", key, check=False).returncode == 0:
        raise Failure(f"the uninstaller left the registry key {key}")


def case_zip(prefix, folder, artifacts, archive):
    """The portable zip, unpacked anywhere (a USB stick), runs as it is."""
    stick = prefix.drive_c("stick")
    with zipfile.ZipFile(archive) as z:
        z.extractall(stick)
    tops = os.listdir(stick)
    if len(tops) != 1:
        raise Failure(f"the zip should hold one folder, holds {tops}")
    run_and_close(prefix, os.path.join(stick, tops[0], EXE), artifacts, "zip-run")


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
    cases = [*WINDOW_CASES, "same-pictures", "scaled", "install", "zip"]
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
