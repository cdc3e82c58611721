"""The lesson window's checks on a real X server, each on a program of its own:
run as pytest cases by test_window.py, and on the Windows program under Wine by
tests/windows/test_wine.py (so this module needs no pytest). Also the window's
vocabulary the other cases share: the answer buttons, the bar that marks an
answer, the verdict colours, the buttons by name.
"""

import os
import re
import signal
import time

import harness
from harness import CLIENT_SIZE, Failure, control_center, control_rect, poll

SCREEN_SIZE = (1920, 1080)
CENTRE_TOLERANCE = 1  # px

GREEN = (0, 255, 0)
RED = (255, 0, 0)

ANSWERS = {1: "k1", 2: "k2", 3: "k3", 4: "k4"}
NEXT_BUTTON = control_center("Btn_zd")  # «далее»
CLOSE_BUTTON = control_center("Button2")  # «закрыть»
START_BUTTON = control_center("SpeedButton1")  # «старт»
PAUSE_BUTTON = control_center("SpeedButton2")  # «пауза»
RESET_BUTTON = control_center("Button3")  # «сброс»
# The stopwatch's digit cells, left to right (hours, minutes, seconds, tenths),
# and what each cell's digit is worth, in tenths of a second.
DIGIT_CELLS = ("Img_he", "Img_md", "Img_me", "Img_sd", "Img_se", "Img_s_01")
DIGIT_TENTHS = (36000, 6000, 600, 100, 10, 1)
GLYPH_MISMATCH = 0.02  # share of a cell's pixels that may differ from its glyph
# Slack on the stopwatch beyond the clicks' own spread: whole tenths shown, event delivery.
STOPWATCH_TOLERANCE = 0.2  # s


def answer_button(k):
    return control_center(ANSWERS[k])


def indicator(k):
    """A point inside the bar that marks answer k: it moves above that button."""
    x = control_rect(ANSWERS[k])[0]
    _, y, w, h = control_rect("ind")
    return (x + w // 2, y + h // 2)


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


# (button to click, the answer whose bar to look at, colour, whether it shows)
ANSWER_STEPS = [
    (answer_button(2), 2, GREEN, True),   # task 1: 2 is right
    (NEXT_BUTTON, 2, GREEN, False),       # the next task clears it
    (answer_button(3), 3, RED, True),     # task 2: 3 is wrong
]


def case_answer(p):
    p.find_window()
    for point, k, colour, shown in ANSWER_STEPS:
        p.click(point)
        p.wait_for_colour(indicator(k), colour, shown)


def load_glyphs():
    glyphs = []
    size = tuple(control_rect(DIGIT_CELLS[0])[2:])
    for d in range(10):
        g = harness.Image.load(os.path.join(harness.ASSETS, f"digit{d}.gif"))
        if (g.width, g.height) != size:
            raise Failure(f"{g.path} is {g.width}x{g.height}, the form's cells {size}")
        glyphs.append(g.rgb)
    return glyphs


def read_digit(cell, glyphs):
    """The digit whose glyph the cell's pixels match, or None."""
    def mismatch(glyph):
        return sum(1 for i in range(0, len(cell), 3) if not harness.near(cell[i:i + 3], glyph[i:i + 3]))
    misses = [mismatch(g) for g in glyphs]
    best = min(range(10), key=misses.__getitem__)
    return best if misses[best] <= GLYPH_MISMATCH * len(cell) // 3 else None


def read_stopwatch(p, glyphs):
    """(tenths, "h.mm.ss.t") as the stopwatch shows it."""
    shot = p.image("stopwatch")
    digits = []
    for name in DIGIT_CELLS:
        x, y, w, h = control_rect(name)
        digits.append(read_digit(shot.crop((x, y), (w, h)), glyphs))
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

    # Paused, the display stops changing.
    tenths, text = harness.settle(lambda: read_stopwatch(p, glyphs), what="the paused stopwatch to stand still")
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
    p.find_window()
    p.close_by_key()  # openbox's close action, the same as its close box
    p.expect_exit(5, "alt+F4")


def case_close_button(p):
    p.find_window()
    p.click(CLOSE_BUTTON)
    p.expect_exit(5, "«закрыть»")


CASES = {
    "window": case_window,
    "answer": case_answer,
    "close-box": case_close_box,
    "close-button": case_close_button,
    "stopwatch": case_stopwatch,
}
