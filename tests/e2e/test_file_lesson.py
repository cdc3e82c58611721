"""A teacher's five-task lesson file in the real program on a real X server.

Run inside xsession.sh:
    xsession.sh python3 -m pytest test_file_lesson.py --program P --artifacts DIR --lesson LESSON
Opens the lesson given, answers every task once by mouse (a wrong answer, then
the right one) and once by keyboard, and checks through AT-SPI, as a screen
reader would, that the heading, the counters and the end follow the lesson's
five tasks: «Все задания решены» at 5. Also: a file with mistakes opens no
window and exits 1 with its problems on standard error, in Russian, with the
TOML parser's English only after --verbose.
"""

import os
import subprocess
import tomllib

import pytest

from harness import Failure, control_center
from window_cases import NEXT_BUTTON, answer_button

try:
    import atspi
    from atspi import WAIT, Atspi, GLib, poll
except ImportError as e:
    pytest.fail(f"file-lesson: needs PyGObject and the Atspi typelib (python3-gi, gir1.2-atspi-2.0): {e}",
                pytrace=False)

REPEAT_BUTTON = control_center("Btn_2")  # «повторить»


def nodes(acc):
    """(role, name, enabled) of every accessible under acc."""
    return [(n.role, n.name, n.has(Atspi.StateType.ENABLED)) for _, n in atspi.walk(acc)]


class Lesson:
    """The program with a lesson file, on a session bus of its own: its window and its accessible frame."""

    def __init__(self, session, launch, lesson):
        session.start_bus()
        self.p = session.start(launch, lesson, name="file-lesson")
        self.frame = atspi.find_frame(self.p)
        self.p.find_window(WAIT)

    def has(self, role, name, enabled=None):
        return any(r == role and n == name and (enabled is None or e == enabled) for r, n, e in nodes(self.frame))

    def wait(self, role, name, enabled=None):
        poll(f"{role.value_nick} {name!r}", lambda: self.has(role, name, enabled))

    def announced(self, words):
        poll(f"an announcement holding {words!r}",
             lambda: any(r == Atspi.Role.NOTIFICATION and words in n for r, n, _ in nodes(self.frame)))


def check_counts(p, task, right, wrong):
    L = Atspi.Role.LABEL
    p.wait(L, f"Задание  {task}")
    for name in (f"задания {task}", f"выполнено {right}", f"ошибки {wrong}"):
        p.wait(L, name)


def do_lesson(p, answers, by_keys):
    for n, right in enumerate(answers, start=1):
        wrong = right % 4 + 1
        check_counts(p, n, n - 1, 0 if by_keys else n - 1)
        if by_keys:
            p.p.key(str(right))
        else:
            p.p.click(answer_button(wrong))
            check_counts(p, n, n - 1, n)
            p.p.click(answer_button(right))
        check_counts(p, n, n, 0 if by_keys else n)
        if n < len(answers):
            if by_keys:
                p.p.key("Return")
            else:
                p.p.click(NEXT_BUTTON)


def test_by_mouse_then_by_keys(session, launch, lesson):
    with open(lesson, "rb") as f:
        answers = [t["answer"] for t in tomllib.load(f)["task"]]
    if len(answers) != 5:
        raise Failure(f"{lesson} should hold five tasks, not {len(answers)}")
    p = Lesson(session, launch, lesson)
    try:
        p.wait(Atspi.Role.LABEL, "Сравнение дробей")
        p.p.screenshot("start", window="root")
        do_lesson(p, answers, by_keys=False)
        p.announced("Все задания решены. Верных ответов 5, ошибок 5.")
        p.wait(Atspi.Role.PUSH_BUTTON, "далее", enabled=False)
        p.wait(Atspi.Role.PUSH_BUTTON, "повторить", enabled=True)
        p.p.screenshot("end", window="root")
        p.p.click(REPEAT_BUTTON)
        do_lesson(p, answers, by_keys=True)
        p.announced("Все задания решены. Верных ответов 5, ошибок 0.")
        p.wait(Atspi.Role.PUSH_BUTTON, "далее", enabled=False)
    except (Failure, GLib.Error):
        try:
            print("\n".join(f"{r.value_nick} {n!r} {'enabled' if e else ''}" for r, n, e in nodes(p.frame)))
        except GLib.Error:
            pass
        print("bus output:\n" + session.output())
        raise


def test_bad_file(launch, artifacts):
    bad = os.path.join(artifacts, "bad-lesson.toml")
    with open(bad, "w", encoding="utf-8") as f:
        f.write('topic = "Тема"\n[[task]]\nquestion = "Дробь {12/7?"\noptions = ["да", "нет"]\nanswer = 3\n')
    # Its stderr kept apart, and not a terminal: the problems also go to a message box, which is closed here.
    p = launch(args=[bad], stdout=False, name="file-lesson")
    p.find_window(WAIT, framed=False)
    p.screenshot("message-box", window="root")
    p.key("Return")
    rc, _ = p.wait_exit(WAIT)
    if rc != 1:
        raise Failure(f"a bad file exited with {rc}, not 1")
    err = p.output()
    for line in ("bad-lesson.toml:3:19: в вопросе: скобка «{» не закрыта скобкой «}»",
                 "bad-lesson.toml:5:10: верный вариант answer = 3, а вариантов всего 2"):
        if line not in err:
            raise Failure(f"stderr lacks {line!r}:\n{err}")


@pytest.mark.parametrize("args, english", [([], False), (["--verbose"], True)], ids=["plain", "verbose"])
def test_verbose(artifacts, program_path, args, english):
    """A teacher reads Russian only; --verbose adds the TOML parser's words."""
    bad = os.path.join(artifacts, "curly-quotes.toml")
    with open(bad, "w", encoding="utf-8") as f:
        f.write('topic = “Тема”\n')
    said = "curly-quotes.toml:1:9: текст пишется в прямых кавычках \"…\", а здесь кавычки “…”"
    proc = subprocess.run([program_path, "--check", *args, bad], stdin=subprocess.DEVNULL, capture_output=True,
                          text=True, timeout=WAIT)
    if proc.returncode != 1 or said not in proc.stderr or ("(TOML: " in proc.stderr) != english:
        raise Failure(f"--check {' '.join(args)} exited {proc.returncode} and said:\n{proc.stderr}")
