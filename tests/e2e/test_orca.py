#!/usr/bin/env python3
"""The drill as a blind pupil hears it: the program under the real Orca screen reader.

Run inside orca_session.sh, itself inside xsession.sh:
    xsession.sh bash orca_session.sh python3 test_orca.py PROGRAM
Drives the program with the keyboard only, as a pupil who cannot see the
screen would, and after every key waits for what Orca should say, read from
the speech file the session records. On failure it prints what was heard and
the end of Orca's debug log.
"""

import os
import re
import signal
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no cache beside the sources
from harness import Failure  # noqa: E402

# --- What the pupil hears: the wording, in one place -------------------------
# A list is said in that order; a step may wait for several lists, in any order
# between them. Matching ignores case and punctuation and takes whole words
# only, so «верно» is not found in «неверно». A compiled pattern stands for
# what varies, such as the stopwatch's time. Only speech said to its end
# counts: a piece Orca cut short (a key press stops speech) is not heard.
BUTTON = "нажимаемая кнопка"  # how Orca 43 names a push button's role in Russian
ANSWERS = (2, 1, 3, 4, 2, 2, 1, 3, 4, 2)  # the right option of tasks 1 to 10
TASK_1_WRONG = 3
TASKS = len(ANSWERS)
TIME = re.compile(r"(?:\w+ )+?(?:секунд[аы]?|минут[аы]?|час(?:а|ов)?)\b")  # a time in words
ZERO_TIME = "ноль секунд"

SAY = {
    "task": lambda n: [f"задание {n} из десяти", "вариант 1", "вариант 2"],
    "wrong": lambda errors: ["неверно", f"ошибки {errors}"],
    "right": lambda done: ["верно", f"выполнено {done}", "теперь нажмите далее"],
    "not done": ["не выполнено"],  # «далее» before an answer
    "finished": lambda errors: ["верно", f"выполнено {TASKS}", "все задания решены",
                                f"верных ответов {TASKS}", f"ошибок {errors}"],
    "repeat focused": ["повторить " + BUTTON],
    "again": ["начинаем сначала", "задание 1 из десяти"],
    "stopwatch focused": ["секундомер", ZERO_TIME, "пробел, старт или пауза", "забой, сброс"],
    "stopwatch started": ["старт", TIME],
    "stopwatch paused": ["пауза", TIME],
    "stopwatch reset": ["сброс", ZERO_TIME],
    "back at the answers": ["ответ 1 " + BUTTON],
}
# Never heard in a step that expects the other verdict.
NOT_RIGHT, NOT_WRONG = ["верно", "выполнено"], ["неверно"]

KEYS = {
    "answer": lambda n: str(n),  # the digit keys
    "next": "Return",  # «далее»
    "focus on": "Tab",  # a pupil tabs around until the wanted control is said
    "start or pause": "space",  # on the focused stopwatch
    "reset": "BackSpace",  # on the focused stopwatch
    "repeat": "space",  # on the focused «повторить»
}
TABS_AROUND = 12  # more than the window has controls: a Tab cycle that never says it is a failure
TAB_ECHO = "табуляция"  # Orca's echo of the Tab key
ANYTHING = re.compile(r"\w+")

# --- Timing ---------------------------------------------------------------
START_WAIT = 90  # s, the program's first window; a loaded machine is slow to start Qt and Orca
STEP_WAIT = 30  # s, what one key should make Orca say
QUIET = 0.6  # s without new speech before the next key, so each key starts a fresh step
PAUSED_AFTER = 1.5  # s the stopwatch runs before it is paused


def normal(text):
    """Text as compared: lower case, punctuation as spaces, single spaces."""
    return " ".join(re.sub(r"[^\w]+", " ", text.casefold()).split())


def pattern(phrase):
    if isinstance(phrase, re.Pattern):
        return phrase
    return re.compile(r"(?<!\w)" + re.escape(normal(phrase)) + r"(?!\w)")


def show(phrase):
    return f"/{phrase.pattern}/" if isinstance(phrase, re.Pattern) else f"«{phrase}»"


def heard_in_order(text, phrases):
    """How many of phrases occur in text one after another."""
    at = 0
    for i, phrase in enumerate(phrases):
        m = pattern(phrase).search(text, at)
        if not m:
            return i
        at = m.end()
    return len(phrases)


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

    def __init__(self, program):
        self.program = program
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


def main():
    # A timeout stops the session with TERM, which may come twice (to the whole
    # process group, then from orca_session.sh): report once where it stood.
    def terminated(*_):
        signal.signal(signal.SIGTERM, signal.SIG_IGN)
        raise Failure("terminated (test timeout?)")
    signal.signal(signal.SIGTERM, terminated)
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: test_orca.py PROGRAM [LESSON]")
    lesson = sys.argv[2:]
    for var in ("FD_SPEECH", "FD_SPEECH_STARTED", "FD_ORCA_LOG", "FD_ORCA_PID"):
        if var not in os.environ:
            sys.exit(f"orca: {var} is not set; run me inside orca_session.sh")

    log = tempfile.TemporaryFile(mode="w+", prefix="fd-orca-program-")
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_SCALE_FACTOR="1",
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
    program = subprocess.Popen([sys.argv[1]] + lesson, env=env, stdin=subprocess.DEVNULL,
                               stdout=log, stderr=subprocess.STDOUT)
    pupil = Pupil(program)
    began = time.monotonic()
    try:
        if lesson:
            import tomllib
            with open(lesson[0], "rb") as f:
                file_lesson(pupil, [t["answer"] for t in tomllib.load(f)["task"]])
        else:
            drill(pupil)
        print(f"orca: ok in {time.monotonic() - began:.0f} s")
    except (Failure, subprocess.SubprocessError, OSError) as e:
        print(f"orca: FAILED at step «{pupil.step}»: {e}")
        print("what Orca said, step by step:\n" + pupil.transcript())
        print("Orca's debug log, " + orca_log(pupil.log_mark))
        log.seek(0)
        print("program output:\n" + log.read())
        sys.exit(1)
    finally:
        signal.signal(signal.SIGTERM, signal.SIG_DFL)
        if program.poll() is None:
            program.terminate()
            try:
                program.wait(10)
            except subprocess.TimeoutExpired:
                program.kill()
                program.wait()


if __name__ == "__main__":
    main()
