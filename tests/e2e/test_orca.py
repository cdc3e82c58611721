#!/usr/bin/env python3
"""The drill as a blind pupil hears it: the program under the real Orca screen reader.

Run inside orca_session.sh, itself inside xsession.sh:
    xsession.sh bash orca_session.sh python3 -m pytest test_orca.py::test_builtin_lesson --program P --artifacts DIR
    ... test_orca.py::test_file_lesson --lesson LESSON (the same for a teacher's file)
Drives the program with the keyboard only, as a pupil who cannot see the
screen would, and after every key waits for what Orca should say, read from
the speech file the session records. On failure it prints what was heard and
the end of Orca's debug log.
"""

import os
import re
import subprocess
import time
import tomllib

import pytest

import harness
from harness import Failure

from heard import *  # noqa: F401,F403  (the wording and how it is matched)


class Speech:
    """The session's record of what Orca said, read as it grows."""

    def __init__(self, path):
        self.path = path
        self.lines = []
        self.offset = 0

    def read(self):
        with open(self.path, "rb") as f:
            f.seek(self.offset)
            data = f.read()
        end = data.rfind(b"\n") + 1  # whole lines only: a line may be half written
        self.offset += end
        self.lines += [line.strip() for line in data[:end].decode("utf-8", "replace").splitlines()]
        return len(self.lines)

    def since(self, mark):
        return self.lines[mark:]


class Pupil:
    """Presses keys and listens."""

    def __init__(self, p):
        self.program = p.proc
        self.heard = Speech(os.environ["FD_SPEECH"])
        self.started = Speech(os.environ["FD_SPEECH_STARTED"])
        self.step = "start"
        self.mark = self.started_mark = self.log_mark = 0
        self.steps = []  # (step, first line) for the transcript

    def begin(self, step):
        self.heard.read()
        self.started.read()
        self.step, self.mark, self.started_mark = step, len(self.heard.lines), len(self.started.lines)
        self.log_mark = os.path.getsize(os.environ["FD_ORCA_LOG"])
        self.steps.append((step, self.mark))

    def alive(self):
        if self.program.poll() is not None:
            raise Failure(f"the program exited with {self.program.returncode}")
        try:
            os.kill(int(os.environ["FD_ORCA_PID"]), 0)
        except ProcessLookupError:
            raise Failure("Orca exited") from None

    def press(self, key, step=None):
        self.quiet()
        self.begin(step or f"key {key}")
        subprocess.run(["xdotool", "key", key], check=True, timeout=20)

    def quiet(self):
        """Waits until Orca has said nothing new for a while."""
        end = time.monotonic() + STEP_WAIT
        last, since = None, time.monotonic()
        while time.monotonic() < end:
            self.alive()
            now = (self.heard.read(), self.started.read())
            if now != last:
                last, since = now, time.monotonic()
            elif time.monotonic() - since >= QUIET:
                return
            time.sleep(0.05)
        raise Failure(f"Orca did not fall quiet within {STEP_WAIT} s")

    def text(self):
        self.heard.read()
        return normal(" ".join(self.heard.since(self.mark)))

    def hear(self, *sequences, forbid=(), timeout=STEP_WAIT):
        """Waits until every sequence has been heard in this step; none of forbid may be."""
        end = time.monotonic() + timeout
        while True:
            self.alive()
            text = self.text()
            for phrase in forbid:
                if pattern(phrase).search(text):
                    raise Failure(f"heard {show(phrase)}, which must not be said here")
            missing = [seq[heard_in_order(text, seq):] for seq in sequences]
            if not any(missing):
                return
            if time.monotonic() > end:
                first = next(m for m in missing if m)
                raise Failure(f"not heard within {timeout} s, in this order: "
                              + ", ".join(show(p) for p in first))
            time.sleep(0.05)

    def focus_on(self, sequence):
        """Tabs until Orca says sequence, as a pupil who knows the control is somewhere."""
        for _ in range(TABS_AROUND):
            self.press(KEYS["focus on"], f"Tab to {show(sequence[0])}")
            # Orca echoes the key, then says the new focus: wait for both, and
            # for the rest of it, so a slow reply is not taken for the next Tab's.
            self.hear([TAB_ECHO, ANYTHING])
            self.quiet()
            text = self.text()
            if heard_in_order(text, sequence) == len(sequence):
                return
        raise Failure(f"{TABS_AROUND} Tabs never brought it")

    def transcript(self):
        self.heard.read()
        self.started.read()
        out = []
        starts = dict((mark, step) for step, mark in self.steps)
        for i, line in enumerate(self.heard.lines):
            if i in starts:
                out.append(f"  -- {starts[i]}")
            out.append(f"  | {line}")
        cut = [line for line in self.started.since(self.started_mark)
               if line not in self.heard.since(self.mark)]
        if cut:
            out.append("  started in the last step but not said to its end (cut short?):")
            out += [f"  x {line}" for line in cut]
        return "\n".join(out)


def drill(pupil):
    """The whole drill, as a pupil who knows the answers does it by keyboard."""
    pupil.begin("start")
    pupil.hear(SAY["task"](1), timeout=START_WAIT)

    pupil.press(KEYS["next"], "«далее» before an answer")
    pupil.hear(SAY["not done"])

    pupil.press(KEYS["answer"](TASK_1_WRONG), f"task 1: wrong answer {TASK_1_WRONG}")
    pupil.hear(SAY["wrong"](1), forbid=NOT_RIGHT)
    errors = 1

    for n, right in enumerate(ANSWERS, start=1):
        if n > 1:
            pupil.press(KEYS["next"], f"«далее» to task {n}")
            pupil.hear(SAY["task"](n))
        if n == 2:
            stopwatch(pupil)
        pupil.press(KEYS["answer"](right), f"task {n}: right answer {right}")
        if n < TASKS:
            pupil.hear(SAY["right"](n), forbid=NOT_WRONG)
        else:
            pupil.hear(SAY["finished"](errors), SAY["repeat focused"], forbid=NOT_WRONG)

    pupil.press(KEYS["repeat"], "«повторить»")
    pupil.hear(SAY["again"])


def file_lesson(pupil, answers):
    """A teacher's lesson file: its tasks said out of its own count, from their markup."""
    pupil.begin("start")
    pupil.hear(["задание 1 из пяти", "какая из дробей больше три седьмых или пять седьмых",
                "вариант 1", "три седьмых", "вариант 2", "пять седьмых"], timeout=START_WAIT)
    pupil.press(KEYS["answer"](answers[0]), f"task 1: right answer {answers[0]}")
    pupil.hear(SAY["right"](1), forbid=NOT_WRONG)
    pupil.press(KEYS["next"], "«далее» to task 2")
    pupil.hear(["задание 2 из пяти", "сравните дроби две третьих и две пятых"])


def stopwatch(pupil):
    pupil.focus_on(SAY["stopwatch focused"])
    pupil.press(KEYS["start or pause"], "stopwatch: start")
    pupil.hear(SAY["stopwatch started"])
    time.sleep(PAUSED_AFTER)
    pupil.press(KEYS["start or pause"], "stopwatch: pause")
    pupil.hear(SAY["stopwatch paused"], forbid=[ZERO_TIME])
    pupil.press(KEYS["reset"], "stopwatch: reset")
    pupil.hear(SAY["stopwatch reset"])
    pupil.focus_on(SAY["back at the answers"])


# The lines of Orca's debug log that tell what it made of the program's events.
DIGEST = re.compile(r"EVENT MANAGER: (?!Getting|Script is|Change active|locusOfFocus|Queueing|Dequeued)"
                    r"|SPEECH OUTPUT:|Interrupting presentation|bad content|PROCESS ATSPI_KEY_PRESSED")


def orca_log(since, digest_lines=60, tail_lines=40):
    """What Orca did in the last step, in brief, then the end of its log as it is."""
    try:
        with open(os.environ["FD_ORCA_LOG"], "rb") as f:
            f.seek(since)
            lines = f.read().decode("utf-8", "replace").splitlines()
    except OSError as e:
        return f"({e})"
    digest = [line[:200] for line in lines if DIGEST.search(line)]
    return "\n".join(["in brief, since the step began:"] + digest[-digest_lines:] +
                     ["as it ends:"] + lines[-tail_lines:])


@pytest.fixture
def pupil(request, launch):
    """Starts the program on Orca's session, with its accessibility bridge on, and
    puts a pupil at its keyboard; on failure shows what Orca said and did."""
    missing = [var for var in ("FD_SPEECH", "FD_SPEECH_STARTED", "FD_ORCA_LOG", "FD_ORCA_PID") if var not in os.environ]
    if missing:
        pytest.fail(f"orca: {', '.join(missing)} not set; run me inside orca_session.sh", pytrace=False)
    pupils = []

    def start(*args):
        pupils.append(Pupil(launch(args=args, env=harness.ACCESSIBILITY_ON)))
        return pupils[-1]

    began = time.monotonic()
    yield start
    if not getattr(request.node, "fd_failed", True):
        print(f"\norca: ok in {time.monotonic() - began:.0f} s")
        return
    for who in pupils:
        print(f"\norca: failed at step «{who.step}»")
        print("what Orca said, step by step:\n" + who.transcript())
        print("Orca's debug log, " + orca_log(who.log_mark))


def test_builtin_lesson(pupil):
    drill(pupil())


def test_file_lesson(pupil, lesson):
    with open(lesson, "rb") as f:
        answers = [t["answer"] for t in tomllib.load(f)["task"]]
    file_lesson(pupil(lesson), answers)


def test_results_window(pupil, tmp_path):
    """The teacher's window as a teacher who cannot see the screen hears it:
    Tab to the table of rounds, then along its row with the arrow keys, each
    cell said with its column."""
    folder = tmp_path / "результаты"
    folder.mkdir()
    harness.write_round(str(folder), "2026-12-14_10-15-02_Иванов-Пётр_1a2b3c4d.json",
                        harness.a_round("Иванов Пётр", 3))
    teacher = pupil("--results", str(folder))
    teacher.begin("start")
    teacher.hear(["результаты учеников"], timeout=START_WAIT)
        # Orca names the table as it takes focus; a cell is said as the teacher moves to it.
    teacher.focus_on(["раунды учеников", "таблица"])
    teacher.press("Right")
    teacher.hear(["5 б"])
    teacher.press("Left")
    teacher.hear(["иванов пётр"])
    teacher.press("Right")
    teacher.hear(["5 б"])
    for _ in range(4):  # «Урок», «Начало», «Закончено», «Верно с первого раза»
        teacher.press("Right")
        teacher.hear([ANYTHING])
    teacher.hear(["9 из 10"])
    teacher.press("Right")
    teacher.hear(["ошибки", "1"])
