#!/usr/bin/env python3
"""The hint after a wrong pick, in the real program on a real X server, by keyboard,
as a screen reader hears it through AT-SPI.

Run inside xsession.sh:  xsession.sh python3 -m pytest test_hints.py --program P --artifacts DIR
A lesson of a generated comparison (its own seed, so --expand names its options'
hints) and a written task with a hint of its own: a wrong pick is said as
«Неверно.», the hint in words, the count; the hint shows, pale, under the page;
the right pick, and «далее» on an unsolved task, take it away.
"""

import os
import subprocess
import tomllib

import pytest

import harness
from harness import Failure

try:
    import atspi
    from atspi import WAIT, Atspi, GLib, poll
except ImportError as e:
    pytest.fail(f"hints: needs PyGObject and the Atspi typelib (python3-gi, gir1.2-atspi-2.0): {e}",
                pytrace=False)

LESSON = '''topic = "Подсказки"

[[generate]]
kind = "compare"
count = 1
pairs = "same_numerator"
seed = 3

[[task]]
question = "Какая из дробей больше: {3/7} или {5/7}?"
options = ["{3/7}", "{5/7}", "они равны"]
answer = 2
hints = [
    "Знаменатели у дробей одинаковые, поэтому больше та, у которой больше числитель: сравните {3/7} и {5/7}.",
    "",
    "",
]
'''
# The written hint as the pupil hears it, in words.
WRITTEN_HEARD = ("Знаменатели у дробей одинаковые, поэтому больше та, у которой больше числитель: "
                 "сравните три седьмых и пять седьмых.")
HINT_FILL = (255, 248, 220)  # the hint's pale note


def expanded(program_path, lesson):
    proc = subprocess.run([program_path, "--expand", lesson], stdin=subprocess.DEVNULL, capture_output=True,
                          text=True, timeout=WAIT, env={**harness.clean_env(), "QT_QPA_PLATFORM": "offscreen"})
    if proc.returncode != 0:
        raise Failure(f"--expand exited {proc.returncode}:\n{proc.stderr}")
    return tomllib.loads(proc.stdout)["task"]


def nodes(frame):
    return [n for _, n in atspi.walk(frame)]


def said(frame):
    """What the notification says now."""
    return [n.name for n in nodes(frame) if n.role == Atspi.Role.NOTIFICATION]


def hint_label(frame, name):
    """The hint's label, read by its words, while it shows."""
    found = [n for n in nodes(frame) if n.role == Atspi.Role.LABEL and n.name == name
             and n.has(Atspi.StateType.SHOWING)]
    return found[0] if found else None


def extents(node):
    """Its place in the window, as AT-SPI gives it."""
    at = node.acc.get_position(Atspi.CoordType.WINDOW)
    size = node.acc.get_size()
    return at.x, at.y, size.x, size.y


def check_shown(p, frame, name, step):
    """The hint, read by its words, under the page and above the answers: a pale note.
    (Its written words, which the label shows, are the window test's to read.)"""
    label = poll(f"the hint shown after {step}", lambda: hint_label(frame, name))
    picture = [n for n in nodes(frame) if n.role == Atspi.Role.IMAGE and n.name.startswith("Задание ")]
    answers = [n for n in nodes(frame) if n.name == "ответ 1" and n.role == Atspi.Role.PUSH_BUTTON]
    if len(picture) != 1 or len(answers) != 1:
        raise Failure(f"after {step}: {len(picture)} task pictures, {len(answers)} buttons «ответ 1»")
    x, y, w, h = extents(label)
    _, page_y, _, page_h = extents(picture[0])
    if not (w > 0 and h > 0 and y > page_y + page_h and y + h < extents(answers[0])[1]):
        raise Failure(f"after {step}: the hint at {(x, y, w, h)} is not between the page at "
                      f"{extents(picture[0])} and the answers at {extents(answers[0])}")
    shot = p.image(step.replace(" ", "-"))  # the client area, where AT-SPI's window coordinates begin
    # Along its top, above the text; nearer than the usual tolerance, which would take white for it.
    rgb = shot.crop((x + 4, y + 2), (max(1, w - 8), 1))
    pale = sum(1 for i in range(0, len(rgb), 3) if harness.near(rgb[i:i + 3], HINT_FILL, 10))
    if pale < (w - 8) * 3 // 4:
        raise Failure(f"after {step}: the hint at {(x, y, w, h)} is no pale note in {shot.path}")


def test_hints_by_keyboard(session, launch, program_path, artifacts):
    lesson = os.path.join(artifacts, "hints.toml")
    with open(lesson, "w", encoding="utf-8") as f:
        f.write(LESSON)
    generated = expanded(program_path, lesson)[0]
    hints = generated["hints"]
    wrong = max((i for i, h in enumerate(hints) if h), key=lambda i: len(hints[i])) + 1
    hint = hints[wrong - 1]  # the longest there is; a generated hint is heard in its own words
    session.start_bus()
    p = launch(args=[lesson], home=session.home, env={**harness.ACCESSIBILITY_ON, "FD_SHUFFLE_SEED": "1"})
    session.program = p
    frame = None
    try:
        frame = atspi.find_frame(p)
        p.find_window(WAIT)
        poll("task 1 on show", lambda: any(n.name.startswith("Задание 1 из двух.") for n in nodes(frame)))

        p.key(str(wrong))
        poll("the wrong pick said with its hint", lambda: f"Неверно. {hint} Ошибки 1." in said(frame))
        check_shown(p, frame, hint, "wrong pick")

        p.key(str(generated["answer"]))
        poll("the right pick said", lambda: any(s.startswith("Верно.") for s in said(frame)))
        poll("the hint gone with the right pick", lambda: hint_label(frame, hint) is None)
        p.screenshot("right-pick", window="root")

        p.key("Return")
        poll("task 2 on show", lambda: any(n.name.startswith("Задание 2 из двух.") for n in nodes(frame)))
        p.key("1")
        poll("the written hint heard in words", lambda: f"Неверно. {WRITTEN_HEARD} Ошибки 2." in said(frame))
        check_shown(p, frame, WRITTEN_HEARD, "written hint")

        p.key("Return")  # «далее» unsolved: «не выполнено», and the hint goes
        poll("«далее» refused", lambda: "Не выполнено." in said(frame))
        poll("the hint gone with «далее»", lambda: hint_label(frame, WRITTEN_HEARD) is None)
    except (Failure, GLib.Error):
        if frame is not None:
            print("tree now:\n" + atspi.dump(frame))
        print("bus output:\n" + session.output())
        raise
