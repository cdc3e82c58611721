#!/usr/bin/env python3
"""A teacher's five-task lesson file in the real program on a real X server.

Run inside xsession.sh:  test_file_lesson.py PROGRAM LESSON ARTIFACT_DIR
Opens the lesson given on the command line, answers every task once by mouse
(a wrong answer, then the right one) and once by keyboard, and checks through
AT-SPI, as a screen reader would, that the heading, the counters and the end
follow the lesson's five tasks: «Все задания решены» at 5. Also: a file with
mistakes opens no window and exits 1 with its problems on standard error, in
Russian, with the TOML parser's English only after --verbose.
"""

import os
import subprocess
import sys
import tomllib

sys.dont_write_bytecode = True  # no cache beside the sources
import harness  # noqa: E402
from harness import TITLE, X_TOOL, Failure  # noqa: E402

try:
    import atspi
    from atspi import WAIT, Atspi, GLib, poll
except ImportError as e:
    sys.exit(f"file-lesson: needs PyGObject and the Atspi typelib (python3-gi, gir1.2-atspi-2.0): {e}")

GROUP_BOX = (16, 398)  # "выбор ответа", client coordinates
ANSWER_X = {1: 292, 2: 332, 3: 370, 4: 408}  # 28 x 28 buttons at y 20 in it


def answer_button(k):
    return (GROUP_BOX[0] + ANSWER_X[k] + 14, GROUP_BOX[1] + 20 + 14)


NEXT_BUTTON = (GROUP_BOX[0] + 606 + 59, GROUP_BOX[1] + 20 + 13)
REPEAT_BUTTON = (GROUP_BOX[0] + 606 + 59, GROUP_BOX[1] + 55 + 12)


def run(*cmd, check=True):
    return harness.run(*cmd, env=harness.tool_env(), timeout=WAIT, check=check)


def screenshot(path):
    run(X_TOOL["import"], "-window", "root", path, check=False)


def nodes(acc):
    """(role, name, enabled) of every accessible under acc."""
    return [(n.role, n.name, n.has(Atspi.StateType.ENABLED)) for _, n in atspi.walk(acc)]


class Program:
    """The program with a lesson file, on a session bus of its own."""

    def __init__(self, session, path, lesson):
        self.session = session
        session.start_bus()
        session.start(path, lesson)
        self.frame = atspi.find_frame(session.program)
        self.wid = poll("the window on the X server", self.window_id)

    @staticmethod
    def window_id():
        found = harness.find_windows(TITLE)
        return found[0] if len(found) == 1 else None

    def click(self, point):
        run("xdotool", "mousemove", "--window", self.wid, "--sync", str(point[0]), str(point[1]))
        run("xdotool", "click", "1")

    def key(self, name):
        run("xdotool", "windowactivate", "--sync", self.wid, "key", name)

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
            p.key(str(right))
        else:
            p.click(answer_button(wrong))
            check_counts(p, n, n - 1, n)
            p.click(answer_button(right))
        check_counts(p, n, n, 0 if by_keys else n)
        if n < len(answers):
            if by_keys:
                p.key("Return")
            else:
                p.click(NEXT_BUTTON)


def check_bad_file(program, artifacts):
    bad = os.path.join(artifacts, "bad-lesson.toml")
    with open(bad, "w", encoding="utf-8") as f:
        f.write('topic = "Тема"\n[[task]]\nquestion = "Дробь {12/7?"\noptions = ["да", "нет"]\nanswer = 3\n')
    # stderr is a pipe, not a terminal: the problems also go to a message box, which is closed here.
    proc = subprocess.Popen([program, bad], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True,
                            env=dict(os.environ, QT_QPA_PLATFORM="xcb", QT_SCALE_FACTOR="1"))
    box = poll("the message box", lambda: harness.find_windows(TITLE))
    screenshot(os.path.join(artifacts, "file-lesson-message-box.png"))
    run("xdotool", "windowactivate", "--sync", box[0], "key", "Return", check=False)
    try:
        _, err = proc.communicate(timeout=WAIT)
    except subprocess.TimeoutExpired:
        proc.kill()
        raise Failure("the program did not exit after its message box was closed")
    if proc.returncode != 1:
        raise Failure(f"a bad file exited with {proc.returncode}, not 1")
    for line in ("bad-lesson.toml:3:19: в вопросе: скобка «{» не закрыта скобкой «}»",
                 "bad-lesson.toml:5:10: верный вариант answer = 3, а вариантов всего 2"):
        if line not in err:
            raise Failure(f"stderr lacks {line!r}:\n{err}")


def check_verbose(program, artifacts):
    """A teacher reads Russian only; --verbose adds the TOML parser's words."""
    bad = os.path.join(artifacts, "curly-quotes.toml")
    with open(bad, "w", encoding="utf-8") as f:
        f.write('topic = “Тема”\n')
    said = "curly-quotes.toml:1:9: текст пишется в прямых кавычках \"…\", а здесь кавычки “…”"
    for args, english in (([], False), (["--verbose"], True)):
        proc = subprocess.run([program, "--check", *args, bad], stdin=subprocess.DEVNULL, capture_output=True,
                              text=True, timeout=WAIT)
        if proc.returncode != 1 or said not in proc.stderr or ("(TOML: " in proc.stderr) != english:
            raise Failure(f"--check {' '.join(args)} exited {proc.returncode} and said:\n{proc.stderr}")


def main():
    program, lesson, artifacts = sys.argv[1:4]
    os.makedirs(artifacts, exist_ok=True)
    with open(lesson, "rb") as f:
        answers = [t["answer"] for t in tomllib.load(f)["task"]]
    if len(answers) != 5:
        raise SystemExit(f"file-lesson: {lesson} should hold five tasks, not {len(answers)}")
    session = atspi.Session("fd-file-lesson-")
    p = None
    try:
        p = Program(session, program, lesson)
        p.wait(Atspi.Role.LABEL, "Сравнение дробей")
        screenshot(os.path.join(artifacts, "file-lesson-start.png"))
        do_lesson(p, answers, by_keys=False)
        p.announced("Все задания решены. Верных ответов 5, ошибок 5.")
        p.wait(Atspi.Role.PUSH_BUTTON, "далее", enabled=False)
        p.wait(Atspi.Role.PUSH_BUTTON, "повторить", enabled=True)
        screenshot(os.path.join(artifacts, "file-lesson-end.png"))
        p.click(REPEAT_BUTTON)
        do_lesson(p, answers, by_keys=True)
        p.announced("Все задания решены. Верных ответов 5, ошибок 0.")
        p.wait(Atspi.Role.PUSH_BUTTON, "далее", enabled=False)
        session.close()
        session = p = None
        check_bad_file(program, artifacts)
        check_verbose(program, artifacts)
        print("file-lesson: ok")
    except (Failure, GLib.Error, OSError, subprocess.SubprocessError) as e:
        print(f"file-lesson: FAILED: {e}")
        if session is not None:
            if p is not None:
                try:
                    print("\n".join(f"{r.value_nick} {n!r} {'enabled' if e_ else ''}" for r, n, e_ in nodes(p.frame)))
                except GLib.Error:
                    pass
            screenshot(os.path.join(artifacts, "file-lesson-failed.png"))
            print("program output:\n" + session.output())
        sys.exit(1)
    finally:
        if session is not None:
            session.close()


if __name__ == "__main__":
    main()
