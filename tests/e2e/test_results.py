"""A pupil's round reaching the class's results folder, in the real program on a real X server.

Run inside xsession.sh:
    xsession.sh python3 -m pytest test_results.py --program P --artifacts DIR
Started with --results-folder, the program first asks who is working: the
pupil types a name and a class by keyboard and starts with Enter. The window's
title then names the pupil. One mistake in the drill, the window closed: the
folder holds one round with 1 error. SIGTERM in the middle of a round writes it
as unfinished; a program killed outright leaves its round so far with the
user, and the next start delivers it; a folder that is not there keeps the
round in the outbox and the window says so in one calm line.
"""

import glob
import json
import os
import shlex
import signal
import subprocess
import tomllib

import pytest

from harness import REPO, TITLE, Failure, control_center, find_windows, focus, poll, run, tool_env

PUPIL, CLASS = "Иванов Пётр", "5 Б"
with open(os.path.join(REPO, "lessons", "fractions.toml"), "rb") as f:
    ANSWERS = [t["answer"] for t in tomllib.load(f)["task"]]


@pytest.fixture(autouse=True)
def russian_keyboard():
    # The name is typed on a Russian layout, as on a school PC's keyboard: with a
    # Latin one, xdotool binds each Cyrillic letter to a spare key for a moment,
    # and a program busy at that moment reads another letter.
    run("setxkbmap", "-layout", "ru,us")
    yield
    run("setxkbmap", "us", check=False)


def type_text(p, text):
    run("xdotool", "type", "--delay", "30", text, env=tool_env(p.display))


def name_and_start(p, pupil=PUPIL, school_class=CLASS, shot=None):
    """Types pupil and class into the name dialog, as a pupil does, and starts with Enter."""
    wid = poll("the name dialog", lambda: find_windows(TITLE, p.display, p.proc.pid), 30)[0]
    focus(wid, p.display)
    run("xdotool", "key", "ctrl+Cyrillic_ef", "BackSpace", env=tool_env(p.display))  # Ctrl+A
    type_text(p, pupil)
    run("xdotool", "key", "Tab", "ctrl+Cyrillic_ef", "BackSpace", env=tool_env(p.display))
    type_text(p, school_class)
    if shot:
        p.screenshot(shot, window=wid)
    run("xdotool", "key", "Return", env=tool_env(p.display))
    # The lesson window, its title naming the pupil.
    title = f"{TITLE} — {pupil}, {school_class}"
    p.wid = poll(f"a window titled {title!r}", lambda: find_windows(title, p.display), 30)[0]
    poll("_NET_FRAME_EXTENTS", p.frame_extents, 10)
    p.settle()


def answer(p, task, wrong=False):
    right = ANSWERS[task - 1]
    if wrong:
        p.key(str(right % 2 + 1))
    p.key(str(right))
    if task < len(ANSWERS):
        p.key("Return")


def rounds_in(folder, timeout=20, count=1):
    def there():
        files = sorted(glob.glob(os.path.join(folder, "*.json")))
        return files if len(files) == count else None
    files = poll(f"{count} round file(s) in {folder}", there, timeout)
    out = []
    for path in files:
        with open(path, encoding="utf-8") as f:
            out.append(json.load(f))
    return out


@pytest.fixture
def folder(tmp_path):
    path = tmp_path / "результаты 5 Б"
    path.mkdir()
    return str(path)


def test_a_round_with_one_mistake_reaches_the_folder(launch, folder):
    p = launch(args=["--results-folder", folder])
    name_and_start(p, shot="dialog")
    p.screenshot("window")
    for task in range(1, len(ANSWERS) + 1):
        answer(p, task, wrong=task == 4)
    p.close_by_key()
    p.expect_exit(10, "alt+F4")
    (r,) = rounds_in(folder)
    assert (r["pupil"]["name"], r["pupil"]["class"]) == (PUPIL, CLASS)
    assert r["finished"] is True
    assert r["totals"]["wrong"] == 1 and r["totals"]["right"] == len(ANSWERS)
    assert [t["first_try"] for t in r["tasks"]] == [t != 4 for t in range(1, len(ANSWERS) + 1)]
    assert r["lesson"]["id"] == "builtin:fractions"
    assert os.listdir(folder) == [os.path.basename(glob.glob(os.path.join(folder, "*.json"))[0])], \
        "nothing but the round: no temporary file left"


def test_sigterm_mid_round_writes_it_unfinished(launch, folder):
    p = launch(args=["--results-folder", folder])
    name_and_start(p)
    answer(p, 1, wrong=True)
    answer(p, 2)
    p.proc.send_signal(signal.SIGTERM)
    p.expect_exit(15, "SIGTERM")
    (r,) = rounds_in(folder)
    assert r["finished"] is False
    assert [t["number"] for t in r["tasks"]] == [1, 2, 3]
    assert (r["totals"]["right"], r["totals"]["wrong"]) == (2, 1)
    assert r["tasks"][2]["picks"] == [] and r["tasks"][2]["solved"] is False


def test_a_killed_program_delivers_its_round_at_the_next_start(launch, folder, tmp_path):
    home = str(tmp_path / "home")
    os.makedirs(os.path.join(home, "runtime"), 0o700)
    p = launch(args=["--results-folder", folder], home=home)
    name_and_start(p)
    answer(p, 1)
    answer(p, 2, wrong=True)
    p.proc.send_signal(signal.SIGKILL)  # a crash: nothing runs at the end
    p.proc.wait(10)
    assert glob.glob(os.path.join(folder, "*")) == []
    again = launch(args=["--results-folder", folder], home=home, name="again")
    poll("the name dialog", lambda: find_windows(TITLE, again.display, again.proc.pid), 30)
    # Sent in the background while the pupil is still at the dialog.
    (r,) = rounds_in(folder)
    assert (r["finished"], r["totals"]["right"], r["totals"]["wrong"]) == (False, 2, 1)
    assert r["pupil"]["name"] == PUPIL


def test_a_folder_that_is_not_there_keeps_the_round_here_and_says_so(launch, tmp_path):
    gone = str(tmp_path / "флешка" / "результаты")
    p = launch(args=["--results-folder", gone])
    name_and_start(p)
    for task in range(1, len(ANSWERS) + 1):
        answer(p, task)
    outbox = os.path.join(p.home, "data", "fraction-drill", "outbox")
    poll("the round in the outbox", lambda: glob.glob(os.path.join(outbox, "*.json")), 10)
    # The line is drawn below the task's frame, above «выбор ответа».
    x, _ = control_center("Shp_z")
    shot = p.image("kept-here")
    dark = sum(1 for dx in range(-300, 300, 2) if sum(shot.pixel((x + dx, 387))) < 400)
    if dark < 20:
        raise Failure(f"no line of text under the task's frame ({dark} dark pixels at y 387)")
    assert not os.path.exists(gone)


def exec_line(entry):
    """The Exec key of a desktop entry as the argument list a desktop passes on."""
    (line,) = [l for l in entry.splitlines() if l.startswith("Exec=")]
    value = line.removeprefix("Exec=").replace("\\\\", "\\")  # the value's own escapes
    return [a.replace("%%", "%") for a in shlex.split(value)]


def test_the_pupils_shortcut_sends_the_round_to_the_lessons_folder(launch, tmp_path):
    writer = os.environ.get("FD_SHORTCUT_WRITER")
    if not writer or not os.access(writer, os.X_OK):
        pytest.skip("the shortcut writer was not built (FD_SHORTCUT_WRITER): the shortcut was not tried")
    lessons = tmp_path / "уроки 5 Б"
    lessons.mkdir()
    lesson = lessons / "дроби.toml"
    lesson.write_text('topic = "Дроби"\nresults_folder = "результаты"\n'
                      '[[task]]\nquestion = "Больше ли {1/2}, чем {1/3}?"\noptions = ["да", "нет"]\nanswer = 1\n'
                      '[[task]]\nquestion = "Равны ли {2/4} и {1/2}?"\noptions = ["нет", "да"]\nanswer = 2\n',
                      encoding="utf-8")
    (lessons / "результаты").mkdir()
    shortcut = tmp_path / "ярлык.desktop"
    subprocess.run([writer, str(shortcut), str(lesson)], check=True)
    args = exec_line(shortcut.read_text(encoding="utf-8"))
    assert args[0] == "fraction-drill", args
    # Nothing but the lesson: the file's own key says where the round goes.
    assert args[1:] == [str(lesson)], args
    p = launch(args=args[1:])
    name_and_start(p)
    p.key("2")  # wrong
    p.key("1")
    p.key("Return")
    p.key("2")
    p.close_by_key()
    p.expect_exit(10, "alt+F4")
    (r,) = rounds_in(str(lessons / "результаты"))
    assert (r["pupil"]["name"], r["finished"], r["totals"]["wrong"]) == (PUPIL, True, 1)
    assert r["lesson"]["topic"] == "Дроби"
