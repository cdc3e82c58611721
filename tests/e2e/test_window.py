#!/usr/bin/env python3
"""End-to-end checks of the lesson window on a real X server.

Run inside xsession.sh:  test_window.py PROGRAM ARTIFACT_DIR CASE
Each case starts the program afresh; on failure it prints what it saw and
leaves a screenshot in ARTIFACT_DIR.
"""

import os
import re
import signal
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no cache beside the sources
import harness  # noqa: E402
from harness import CLIENT_SIZE, TITLE, X_TOOL, Failure, poll, run  # noqa: E402,F401

SCREEN_SIZE = (1920, 1080)
CENTRE_TOLERANCE = 1  # px

GREEN = (0, 255, 0)
RED = (255, 0, 0)
COLOUR_TOLERANCE = 40

# Client coordinates of the controls, from the answer group box "выбор ответа".
GROUP_BOX = (16, 398)
ANSWER_X = {1: 292, 2: 332, 3: 370, 4: 408}  # answer buttons, 28 x 28, at y 20


def in_group(x, y):
    return (GROUP_BOX[0] + x, GROUP_BOX[1] + y)


def centre_of(x, y, w, h):
    return in_group(x + w // 2, y + h // 2)


def answer_button(k):
    return centre_of(ANSWER_X[k], 20, 28, 28)


def indicator(k):
    # The bar above button k: 27 x 5 at y 13; sample inside it.
    return in_group(ANSWER_X[k] + 13, 15)


NEXT_BUTTON = centre_of(606, 20, 118, 26)  # "далее"
CLOSE_BUTTON = centre_of(606, 95, 118, 25)  # "закрыть"

# The stopwatch, in the group box "секундомер".
STOPWATCH_BOX = (760, 398)


def in_stopwatch(x, y):
    return (STOPWATCH_BOX[0] + x, STOPWATCH_BOX[1] + y)


START_BUTTON = in_stopwatch(8 + 65 // 2, 94 + 25 // 2)  # "старт", 65 x 25
PAUSE_BUTTON = in_stopwatch(83 + 65 // 2, 94 + 25 // 2)  # "пауза"
RESET_BUTTON = in_stopwatch(158 + 65 // 2, 94 + 25 // 2)  # "сброс"
# Digit cells, left to right (hours, minutes, seconds, tenths), at y 42.
DIGIT_X = (16, 55, 81, 120, 146, 185)
DIGIT_SIZE = (26, 40)
# What each cell's digit is worth, in tenths of a second.
DIGIT_TENTHS = (36000, 6000, 600, 100, 10, 1)
# The cells show these pictures 1:1.
GLYPH_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "img")
GLYPH_MISMATCH = 0.02  # share of a cell's pixels that may differ from its glyph
# Slack on the stopwatch beyond the clicks' own spread: whole tenths shown, event delivery.
STOPWATCH_TOLERANCE = 0.2  # s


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
        """The RGB bytes of the size[0] x size[1] rectangle at client point at."""
        (x, y), (w, h) = at, size
        if not (0 <= x and x + w <= self.width and 0 <= y and y + h <= self.height):
            raise Failure(f"{w}x{h} at {at} is outside the {self.width}x{self.height} screenshot of {self.path}")
        return b"".join(self.rgb[3 * ((y + r) * self.width + x):3 * ((y + r) * self.width + x + w)]
                        for r in range(h))


class Program(harness.Program):
    """The program on the session's X server, with a screenshot on failure named for the case."""

    def __init__(self, path, artifacts, case):
        super().__init__(path)
        self.artifacts = artifacts
        self.case = case

    def click(self, point):
        """Clicks; returns time.monotonic() just before and just after the click itself."""
        self.note(f"click at client {point}")
        run("xdotool", "mousemove", "--window", self.wid, "--sync", str(point[0]), str(point[1]))
        before = time.monotonic()
        run("xdotool", "click", "1")
        return before, time.monotonic()

    def screenshot(self, name):
        path = os.path.join(self.artifacts, f"{self.case}-{name}.png")
        run(X_TOOL["import"], "-silent", "-window", self.wid, path)
        return path

    def report(self):
        """What a failed case needs shown: what was seen, the window while it is
        still there, and the program's output."""
        if self.seen:
            print("seen:\n  " + "\n  ".join(self.seen))
        if self.wid and self.proc.poll() is None:
            try:
                print(f"screenshot: {self.screenshot('failure')}")
            except (Failure, subprocess.SubprocessError):
                pass
        print("program output:\n" + self.output())

    def image(self, name="shot"):
        return Image.load(self.screenshot(name))

    def pixel(self, point, name="shot"):
        return self.image(name).pixel(point)

    def wait_for_colour(self, point, want, near, timeout=5):
        def probe():
            rgb = self.pixel(point)
            close = all(abs(a - b) <= COLOUR_TOLERANCE for a, b in zip(rgb, want))
            self.note(f"pixel {point} = {rgb}")
            return close == near
        how = "near" if near else "away from"
        poll(f"pixel {point} {how} {want}", probe, timeout)

    def wait_exit(self, timeout):
        rc, _ = super().wait_exit(timeout)
        if rc != 0:
            raise Failure(f"program exited with {rc}, expected 0")


# --- cases -------------------------------------------------------------------

def case_window(p):
    p.find_window()

    x, y, w, h = p.geometry()
    p.note(f"client geometry {w}x{h} at ({x}, {y})")
    if (w, h) != CLIENT_SIZE:
        raise Failure(f"client size {w}x{h}, expected {CLIENT_SIZE[0]}x{CLIENT_SIZE[1]}")

    hints = p.prop("WM_NORMAL_HINTS")
    p.note(hints.strip())
    for kind in ("minimum", "maximum"):
        m = re.search(rf"{kind} size: (\d+) by (\d+)", hints)
        if not m or (int(m.group(1)), int(m.group(2))) != CLIENT_SIZE:
            raise Failure(f"WM_NORMAL_HINTS {kind} size is not {CLIENT_SIZE}")

    state = p.prop("_NET_WM_STATE")
    p.note(state.strip())
    if "_NET_WM_STATE_ABOVE" not in state:
        raise Failure("_NET_WM_STATE lacks _NET_WM_STATE_ABOVE")

    # What the window manager lets a user do: close, but not resize or maximise.
    actions = p.prop("_NET_WM_ALLOWED_ACTIONS")
    p.note(actions.strip())
    for action, allowed in (("CLOSE", True), ("RESIZE", False),
                            ("MAXIMIZE_HORZ", False), ("MAXIMIZE_VERT", False)):
        if (f"_NET_WM_ACTION_{action}" in actions) != allowed:
            raise Failure(f"_NET_WM_ACTION_{action} should {'' if allowed else 'not '}be allowed")

    left, right, top, bottom = p.frame_extents()
    p.note(f"frame extents left {left} right {right} top {top} bottom {bottom}")
    sw, sh = SCREEN_SIZE
    # The whole frame, title bar included, is centred; odd sizes round.
    off = (x - left + (w + left + right) / 2 - sw / 2,
           y - top + (h + top + bottom) / 2 - sh / 2)
    p.note(f"frame off-centre by {off}")
    if any(abs(d) > CENTRE_TOLERANCE for d in off):
        raise Failure(f"frame not centred on the {sw}x{sh} screen within {CENTRE_TOLERANCE} px")


def case_answer(p):
    p.find_window()
    # (button to click, indicator to look at, colour, whether it should show)
    steps = [
        (answer_button(2), indicator(2), GREEN, True),   # task 1: 2 is right
        (NEXT_BUTTON, indicator(2), GREEN, False),       # the next task clears it
        (answer_button(3), indicator(3), RED, True),     # task 2: 3 is wrong
    ]
    for point, bar, colour, shown in steps:
        p.click(point)
        p.wait_for_colour(bar, colour, shown)


def load_glyphs():
    glyphs = []
    for d in range(10):
        g = Image.load(os.path.join(GLYPH_DIR, f"digit{d}.gif"))
        if (g.width, g.height) != DIGIT_SIZE:
            raise Failure(f"{g.path} is {g.width}x{g.height}, expected {DIGIT_SIZE}")
        glyphs.append(g.rgb)
    return glyphs


def read_digit(cell, glyphs):
    """The digit whose glyph the cell's pixels match, or None."""
    def mismatch(glyph):
        return sum(1 for i in range(0, len(cell), 3)
                   if any(abs(cell[i + c] - glyph[i + c]) > COLOUR_TOLERANCE for c in range(3)))
    misses = [mismatch(g) for g in glyphs]
    best = min(range(10), key=misses.__getitem__)
    return best if misses[best] <= GLYPH_MISMATCH * len(cell) // 3 else None


def read_stopwatch(p, glyphs):
    """(tenths, "h.mm.ss.t") as the stopwatch shows it."""
    shot = p.image("stopwatch")
    digits = [read_digit(shot.crop(in_stopwatch(x, 42), DIGIT_SIZE), glyphs) for x in DIGIT_X]
    text = "{}.{}{}.{}{}.{}".format(*("?" if d is None else d for d in digits))
    p.note(f"stopwatch shows {text}")
    if None in digits:
        raise Failure(f"a stopwatch cell shows no digit glyph: {text} (see {shot.path})")
    return sum(d * w for d, w in zip(digits, DIGIT_TENTHS)), text


def case_stopwatch(p):
    glyphs = load_glyphs()
    p.find_window()
    zero = "0.00.00.0"
    poll(f"the stopwatch at {zero}", lambda: read_stopwatch(p, glyphs)[1] == zero, 5)

    start = p.click(START_BUTTON)
    time.sleep(3)
    # Stopped, the program cannot tick; on continuing it must catch up with the clock.
    os.kill(p.proc.pid, signal.SIGSTOP)
    try:
        p.note("program stopped for 2 s")
        time.sleep(2)
    finally:
        os.kill(p.proc.pid, signal.SIGCONT)
    time.sleep(1.5)
    pause = p.click(PAUSE_BUTTON)

    # Paused, the display stops changing: wait for two equal readings in a row.
    prev = [None]

    def settled():
        r = read_stopwatch(p, glyphs)
        same, prev[0] = r == prev[0], r
        if not same:
            time.sleep(0.3)
        return r if same else None

    tenths, text = poll("the paused stopwatch to stand still", settled, 10)
    shown = tenths / 10
    low = pause[0] - start[1] - STOPWATCH_TOLERANCE
    high = pause[1] - start[0] + STOPWATCH_TOLERANCE
    apart = (pause[0] + pause[1] - start[0] - start[1]) / 2
    print(f"stopwatch shows {text}; the clicks were {pause[0] - start[1]:.3f} to "
          f"{pause[1] - start[0]:.3f} s apart, {shown - apart:+.3f} s off the middle")
    if not low <= shown <= high:
        raise Failure(f"stopwatch shows {shown:.1f} s, outside [{low:.3f}, {high:.3f}] s")
    if shown < 6:
        raise Failure(f"stopwatch shows {shown:.1f} s: the 2 s the program was stopped were not counted")

    p.click(RESET_BUTTON)
    poll(f"the stopwatch back at {zero}", lambda: read_stopwatch(p, glyphs)[1] == zero, 5)


def case_close_box(p):
    wid = p.find_window()
    # alt+F4 is openbox's close action, the same as its close box. Under load
    # openbox may report the window active a moment before it takes the key,
    # so a press that went nowhere is repeated, as a user would.
    for attempt in range(3):
        run("xdotool", "windowactivate", "--sync", wid, "key", "alt+F4")
        try:
            p.proc.wait(timeout=3)
            break
        except subprocess.TimeoutExpired:
            p.note(f"alt+F4 #{attempt + 1} did not close the window yet")
    p.wait_exit(5)


def case_close_button(p):
    p.find_window()
    p.click(CLOSE_BUTTON)
    p.wait_exit(5)


CASES = {
    "window": case_window,
    "answer": case_answer,
    "close-box": case_close_box,
    "close-button": case_close_button,
    "stopwatch": case_stopwatch,
}


def main():
    # ctest's timeout sends TERM: unwind, so the program is stopped too.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("terminated"))
    if len(sys.argv) != 4 or sys.argv[3] not in CASES:
        sys.exit(f"usage: test_window.py PROGRAM ARTIFACT_DIR {{{'|'.join(CASES)}}}")
    program, artifacts, case = sys.argv[1:]
    os.makedirs(artifacts, exist_ok=True)
    p = Program(program, artifacts, case)
    try:
        CASES[case](p)
        print(f"{case}: ok")
    except (Failure, subprocess.SubprocessError) as e:
        print(f"{case}: FAILED: {e}")
        p.report()
        sys.exit(1)
    finally:
        p.close()


if __name__ == "__main__":
    main()
