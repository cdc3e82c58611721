"""A lesson of generated tasks in the real program on a real X server.

Run inside xsession.sh:
    xsession.sh python3 -m pytest test_generated.py --program P --artifacts DIR
A lesson of two [[generate]] blocks is drilled by keyboard to the end, the
right answers taken from `--expand --seed S`, the same seed the window is given
(FD_SHUFFLE_SEED): what the teacher prints is what the pupil gets. Two starts
of other seeds draw other tasks; with `seed` in the lesson, every start
begins with the same ones. A screen reader hears each task as --spoken says it.
"""

import os
import subprocess
import tomllib

import pytest

import harness
from harness import Failure, control_center

try:
    import atspi
    from atspi import WAIT, Atspi, GLib, poll
except ImportError as e:
    pytest.fail(f"generated: needs PyGObject and the Atspi typelib (python3-gi, gir1.2-atspi-2.0): {e}",
                pytrace=False)

REPEAT_BUTTON = control_center("Btn_2")  # «повторить»
BLOCKS = ('[[generate]]\nkind = "to_mixed"\ncount = 3\n{seed}\n'
          '[[generate]]\nkind = "compare"\ncount = 2\n{seed}\n')


def write_lesson(artifacts, name, seed=None):
    path = os.path.join(artifacts, name)
    with open(path, "w", encoding="utf-8") as f:
        f.write('topic = "Дроби каждый раз новые"\n\n' + BLOCKS.format(seed=f"seed = {seed}" if seed else ""))
    return path


def job(program_path, *args):
    proc = subprocess.run([program_path, *args], stdin=subprocess.DEVNULL, capture_output=True, text=True,
                          timeout=WAIT, env={**harness.clean_env(), "QT_QPA_PLATFORM": "offscreen"})
    if proc.returncode != 0:
        raise Failure(f"{' '.join(args)} exited {proc.returncode}:\n{proc.stderr}")
    return proc.stdout


def expanded(program_path, lesson, seed):
    """The tasks --expand writes out for that seed, as [[task]] tables."""
    return tomllib.loads(job(program_path, "--expand", "--seed", str(seed), lesson))["task"]


def first_spoken(program_path, lesson, seed):
    return job(program_path, "--spoken", "--seed", str(seed), lesson).split("\n\n")[0].strip()


def picture_name(frame):
    """What a screen reader hears of the task picture: the accessible named «Задание …»."""
    for _, n in atspi.walk(frame):
        if n.name.startswith("Задание ") and " из " in n.name:
            return n.name
    return None


def has(frame, role, name):
    return any(n.role == role and n.name == name for _, n in atspi.walk(frame))


def start(session, launch, lesson, seed, name):
    p = launch(args=[lesson], home=session.home, name=name,
               env={**harness.ACCESSIBILITY_ON, "FD_SHUFFLE_SEED": str(seed)})
    session.program = p
    frame = atspi.find_frame(p)
    p.find_window(WAIT)
    return p, frame


def drill_to_the_end(p, frame, answers):
    for n, right in enumerate(answers, start=1):
        poll(f"task {n} on show", lambda: has(frame, Atspi.Role.LABEL, f"задания {n}"))
        p.key(str(right))
        poll(f"task {n} solved", lambda: has(frame, Atspi.Role.LABEL, f"выполнено {n}"))
        if not has(frame, Atspi.Role.LABEL, "ошибки 0"):
            raise Failure(f"the right answer of --expand, {right}, was wrong at task {n}")
        if n < len(answers):
            p.key("Return")
    poll("the end", lambda: any(n.role == Atspi.Role.NOTIFICATION and
                                f"Все задания решены. Верных ответов {len(answers)}, ошибок 0." in n.name
                                for _, n in atspi.walk(frame)))


def fresh_tasks_at_every_start(session, launch, program_path, artifacts):
    lesson = write_lesson(artifacts, "generated.toml")
    drawn = []
    for seed in (1, 2):
        tasks = expanded(program_path, lesson, seed)
        if len(tasks) != 5:
            raise Failure(f"--expand wrote {len(tasks)} tasks, not 5")
        heard = first_spoken(program_path, lesson, seed)
        p, frame = start(session, launch, lesson, seed, f"start-{seed}")
        try:
            poll("the first task as --spoken says it", lambda: picture_name(frame) == heard)
            p.screenshot(f"start-{seed}", window="root")
            drawn.append([t["question"] for t in tasks])
            drill_to_the_end(p, frame, [t["answer"] for t in tasks])
            p.screenshot(f"end-{seed}", window="root")
            if seed == 2:
                # «повторить» draws new tasks from the same run.
                before = picture_name(frame)
                p.click(REPEAT_BUTTON)
                poll("a new first task after «повторить»",
                     lambda: has(frame, Atspi.Role.LABEL, "выполнено 0") and picture_name(frame) != before)
                p.screenshot("repeated", window="root")
        except (Failure, GLib.Error):
            print("bus output:\n" + session.output())
            raise
        finally:
            p.close()
    # Two seeds may well share a first task (a block of default ranges has a few hundred), not all five.
    if drawn[0] == drawn[1]:
        raise Failure(f"two starts of other seeds drew the same tasks: {drawn[0]}")


def fixed_seed_gives_every_start_the_same(session, launch, program_path, artifacts):
    lesson = write_lesson(artifacts, "fixed.toml", seed=17)
    heard = []
    for seed in (1, 2):
        tasks = expanded(program_path, lesson, seed)
        p, frame = start(session, launch, lesson, seed, f"fixed-{seed}")
        try:
            poll("the first task", lambda: picture_name(frame) is not None)
            heard.append(picture_name(frame))
            drill_to_the_end(p, frame, [t["answer"] for t in tasks])
        finally:
            p.close()
    if heard[0] != heard[1]:
        raise Failure(f"seed = 17, yet two starts began otherwise:\n{heard[0]}\n{heard[1]}")


# One bus for both: this process's AT-SPI client connects once.
def test_generated_lesson(session, launch, program_path, artifacts):
    session.start_bus()
    fresh_tasks_at_every_start(session, launch, program_path, artifacts)
    fixed_seed_gives_every_start_the_same(session, launch, program_path, artifacts)


def test_check_refuses_bad_blocks(program_path, artifacts):
    """--check names every bad block's mistake at its place, in Russian, and exits 1."""
    bad = os.path.join(artifacts, "bad-blocks.toml")
    with open(bad, "w", encoding="utf-8") as f:
        f.write('topic = "Дроби"\n'
                '[[generate]]\nkind = "mixed"\ncount = 3\n'
                '[[generate]]\nkind = "reduce"\ncount = 0\n'
                '[[generate]]\nkind = "to_mixed"\ncount = 5\nwholes = [5, 1]\n'
                '[[generate]]\nkind = "to_mixed"\ncount = 5\ndenominators = [5, 5]\nwholes = [3, 3]\n')
    proc = subprocess.run([program_path, "--check", bad], stdin=subprocess.DEVNULL, capture_output=True, text=True,
                          timeout=WAIT, env={**harness.clean_env(), "QT_QPA_PLATFORM": "offscreen"})
    said = ["bad-blocks.toml:3:8: неизвестный вид заданий «mixed»",
            "bad-blocks.toml:7:9: число заданий (count) — целое число от 1 до 20",
            "bad-blocks.toml:11:10: пределы wholes = [5, 1] перевёрнуты",
            "bad-blocks.toml:12:1: в блоке заданий 4 нужно 5 разных заданий, а в этих пределах получается только 4"]
    if proc.returncode != 1 or any(line not in proc.stderr for line in said):
        raise Failure(f"--check exited {proc.returncode} and said:\n{proc.stderr}")
    good = write_lesson(artifacts, "good.toml")
    out = job(program_path, "--check", good)
    if "ошибок нет, заданий: 5" not in out:
        raise Failure(f"--check of a good lesson said:\n{out}")
