#!/usr/bin/env python3
"""A teacher's five-task lesson file in the real program on a real X server.

Run inside xsession.sh:  test_file_lesson.py PROGRAM LESSON ARTIFACT_DIR
Opens the lesson given on the command line, answers every task once by mouse
(a wrong answer, then the right one) and once by keyboard, and checks through
AT-SPI, as a screen reader would, that the heading, the counters and the end
follow the lesson's five tasks: «Все задания решены» at 5. Also: a file with
mistakes opens no window and exits 1 with its problems on standard error.
"""

import os
import select
import shutil
import subprocess
import sys
import tempfile
import time
import tomllib

TITLE = "ОБЫКНОВЕННЫЕ ДРОБИ"
WAIT = 30  # s; generous, for a loaded machine
GROUP_BOX = (16, 398)  # "выбор ответа", client coordinates
ANSWER_X = {1: 292, 2: 332, 3: 370, 4: 408}  # 28 x 28 buttons at y 20 in it


def answer_button(k):
    return (GROUP_BOX[0] + ANSWER_X[k] + 14, GROUP_BOX[1] + 20 + 14)


NEXT_BUTTON = (GROUP_BOX[0] + 606 + 59, GROUP_BOX[1] + 20 + 13)
REPEAT_BUTTON = (GROUP_BOX[0] + 606 + 59, GROUP_BOX[1] + 55 + 12)


class Failure(Exception):
    pass


def run(*cmd, check=True):
    return subprocess.run(cmd, capture_output=True, text=True, check=check, timeout=WAIT)


def pump():
    ctx = GLib.MainContext.default()
    while ctx.pending():
        ctx.iteration(False)


def poll(what, probe, timeout=WAIT):
    end = time.monotonic() + timeout
    last = None
    while True:
        pump()
        try:
            last = probe()
            if last:
                return last
        except GLib.Error as e:  # an object went away mid-walk
            last = e
        if time.monotonic() > end:
            raise Failure(f"timed out after {timeout} s waiting for {what} (last: {last!r})")
        time.sleep(0.05)


def names(acc, out=None):
    """(role, name, enabled) of every accessible under acc."""
    out = [] if out is None else out
    out.append((acc.get_role(), acc.get_name() or "", acc.get_state_set().contains(Atspi.StateType.ENABLED)))
    for i in range(acc.get_child_count()):
        child = acc.get_child_at_index(i)
        if child is not None:
            names(child, out)
    return out


class Program:
    def __init__(self, path, lesson):
        self.home = tempfile.mkdtemp(prefix="fd-file-lesson-")
        runtime = os.path.join(self.home, "runtime")
        os.mkdir(runtime, 0o700)
        self.env = {k: v for k, v in os.environ.items() if not k.startswith(("QT_", "DBUS_", "AT_SPI"))}
        self.env.update(HOME=self.home, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                        XDG_CACHE_HOME=os.path.join(self.home, "cache"), XDG_DATA_HOME=os.path.join(self.home, "data"))
        self.log = open(os.path.join(self.home, "output.log"), "w+")
        self.bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"], env=self.env,
                                    stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=self.log, text=True)
        ready, _, _ = select.select([self.bus.stdout], [], [], WAIT)
        address = self.bus.stdout.readline().strip() if ready else ""
        if not address:
            raise Failure("dbus-daemon printed no address")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        os.environ.update(self.env)  # for this process's own AT-SPI client
        env = dict(self.env, QT_QPA_PLATFORM="xcb", QT_SCALE_FACTOR="1",
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
        self.proc = subprocess.Popen([path, lesson], env=env, stdin=subprocess.DEVNULL,
                                     stdout=self.log, stderr=subprocess.STDOUT)
        self.frame = self.find_frame()
        self.wid = poll("the window on the X server", self.window_id)

    def find_frame(self):
        def app():
            if self.proc.poll() is not None:
                raise Failure(f"program exited with {self.proc.returncode}")
            desktop = Atspi.get_desktop(0)
            for i in range(desktop.get_child_count()):
                a = desktop.get_child_at_index(i)
                if a is not None and a.get_process_id() == self.proc.pid:
                    return a
            return None

        application = poll("the program on the accessibility bus", app)
        application.set_cache_mask(Atspi.Cache.NONE)
        application.clear_cache()

        def frame():
            found = [application.get_child_at_index(i) for i in range(application.get_child_count())]
            found = [f for f in found if f is not None and f.get_name() == TITLE]
            return found[0] if len(found) == 1 else None

        return poll(f"a frame named {TITLE!r}", frame)

    def window_id(self):
        out = run("xdotool", "search", "--onlyvisible", "--name", f"^{TITLE}$", check=False).stdout.split()
        return out[0] if len(out) == 1 else None

    def click(self, point):
        run("xdotool", "mousemove", "--window", self.wid, "--sync", str(point[0]), str(point[1]))
        run("xdotool", "click", "1")

    def key(self, name):
        run("xdotool", "windowactivate", "--sync", self.wid, "key", name)

    def has(self, role, name, enabled=None):
        return any(r == role and n == name and (enabled is None or e == enabled) for r, n, e in names(self.frame))

    def wait(self, role, name, enabled=None):
        poll(f"{role.value_nick} {name!r}", lambda: self.has(role, name, enabled))

    def announced(self, words):
        poll(f"an announcement holding {words!r}",
             lambda: any(r == Atspi.Role.NOTIFICATION and words in n for r, n, _ in names(self.frame)))

    def screenshot(self, path):
        run("/usr/bin/import", "-window", "root", path, check=False)

    def close(self):
        for p in (self.proc, self.bus):
            if p and p.poll() is None:
                p.kill()
                p.wait()
        self.log.flush()
        self.log.seek(0)
        output = self.log.read()
        self.log.close()
        shutil.rmtree(self.home, ignore_errors=True)
        return output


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
    box = poll("the message box", lambda: run("xdotool", "search", "--onlyvisible", "--name", f"^{TITLE}$",
                                              check=False).stdout.split())
    run("/usr/bin/import", "-window", "root", os.path.join(artifacts, "file-lesson-message-box.png"), check=False)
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


def main():
    program, lesson, artifacts = sys.argv[1:4]
    os.makedirs(artifacts, exist_ok=True)
    with open(lesson, "rb") as f:
        answers = [t["answer"] for t in tomllib.load(f)["task"]]
    if len(answers) != 5:
        raise SystemExit(f"file-lesson: {lesson} should hold five tasks, not {len(answers)}")
    p = None
    try:
        p = Program(program, lesson)
        p.wait(Atspi.Role.LABEL, "Сравнение дробей")
        p.screenshot(os.path.join(artifacts, "file-lesson-start.png"))
        do_lesson(p, answers, by_keys=False)
        p.announced("Все задания решены. Верных ответов 5, ошибок 5.")
        p.wait(Atspi.Role.PUSH_BUTTON, "далее", enabled=False)
        p.wait(Atspi.Role.PUSH_BUTTON, "повторить", enabled=True)
        p.screenshot(os.path.join(artifacts, "file-lesson-end.png"))
        p.click(REPEAT_BUTTON)
        do_lesson(p, answers, by_keys=True)
        p.announced("Все задания решены. Верных ответов 5, ошибок 0.")
        p.wait(Atspi.Role.PUSH_BUTTON, "далее", enabled=False)
        p.close()
        p = None
        check_bad_file(program, artifacts)
        print("file-lesson: ok")
    except (Failure, GLib.Error, OSError, subprocess.SubprocessError) as e:
        print(f"file-lesson: FAILED: {e}")
        if p is not None:
            try:
                print("\n".join(f"{r.value_nick} {n!r} {'enabled' if e_ else ''}" for r, n, e_ in names(p.frame)))
            except GLib.Error:
                pass
            p.screenshot(os.path.join(artifacts, "file-lesson-failed.png"))
            print("program output:\n" + p.close())
        sys.exit(1)


try:
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, GLib
except (ImportError, ValueError) as e:
    sys.exit(f"file-lesson: needs PyGObject and the Atspi typelib (python3-gi, gir1.2-atspi-2.0): {e}")

if __name__ == "__main__":
    main()
