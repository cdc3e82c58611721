"""A teacher makes a lesson in the editor by keyboard alone, on a real X server.

Run inside xsession.sh:
    xsession.sh python3 -m pytest test_editor.py --program P --artifacts DIR
Starts `PROGRAM --edit` on a file that does not exist yet and, on a Russian
keyboard layout, types a lesson of three tasks into the form (a fraction by its
key, Ctrl+D), picks the right options, saves with Ctrl+S, and checks the file
with --check. Then «Попробовать урок» (F5) opens it in the pupil's window,
which is drilled by keys to «Все задания решены», read through AT-SPI as a
screen reader would. Last, a change left unsaved is asked about before the
editor closes: cancelled, the editor stays; not saved, the file is as it was.

test_draft_survives: an edit left unsaved when the editor is killed (SIGKILL) or
told to end (SIGTERM) is kept as a recovery copy, offered at the next start on
the same file, and restored and saved gives the very bytes the editor would
have written.
"""

import glob
import os
import shutil
import signal
import subprocess
import tempfile
import time
import tomllib

import pytest

import harness
from harness import TITLE, Failure

try:
    import atspi
    from atspi import WAIT, Atspi, poll
except ImportError as e:
    pytest.fail(f"editor: needs PyGObject and the Atspi typelib (python3-gi, gir1.2-atspi-2.0): {e}",
                pytrace=False)

EDITOR = "Редактор урока"
# Shortcuts as a teacher types them in the Russian layout: the keys that carry D
# and S in the Latin one, which Qt takes for Ctrl+D and Ctrl+S. (A Latin letter
# asked of xdotool would be bound to a spare key for a moment, a race the
# program can lose on a loaded machine.)
CTRL_D, CTRL_S = "ctrl+Cyrillic_ve", "ctrl+Cyrillic_yeru"

# (question typed before the fraction, the fraction's numerator and denominator, after it, options, right one)
TASKS = [
    ("Какой является дробь ", "12", "7", "?", ["правильной", "неправильной"], 2),
    ("Какая дробь меньше единицы: ", "3", "4", "?", ["три четверти", "пять четвертей", "обе"], 1),
    ("Сколько будет ", "1", "2", " плюс одна вторая?", ["одна целая", "две целых"], 1),
]


def run(*cmd, check=True):
    return harness.run(*cmd, env=harness.tool_env(), timeout=WAIT, check=check)


def keys(wid, *names):
    harness.focus(wid, timeout=WAIT)
    run("xdotool", "key", "--delay", "60", *names)


def press(wid, key):
    """A button by its Alt key: Qt presses it as a click does, a tenth of a second later."""
    keys(wid, key)
    time.sleep(0.4)


def type_text(text):
    run("xdotool", "type", "--delay", "40", text)


def editor_window(modified=None):
    def probe():
        found = harness.find_windows(f"{EDITOR} — урок\\.toml\\*?")
        if len(found) != 1:
            return None
        if modified is not None:
            title = run("xdotool", "getwindowname", found[0]).strip()
            if title.endswith("*") != modified:
                return None
        return found[0]
    return poll("the editor's window" + ("" if modified is None else f", modified: {modified}"), probe)


def make_lesson(wid):
    keys(wid, "alt+Cyrillic_te")
    type_text("Дроби")
    for n, (before, num, den, after, options, right) in enumerate(TASKS):
        if n:
            press(wid, "alt+Cyrillic_a")  # «Добавить» a task
        keys(wid, "alt+Cyrillic_ve")  # «Вопрос»
        type_text(before)
        keys(wid, CTRL_D)  # {/}, the cursor in the numerator
        type_text(num)
        keys(wid, "Right")
        type_text(den)
        keys(wid, "End")
        type_text(after)
        for k, option in enumerate(options, start=1):
            if k > 2:
                press(wid, "alt+Cyrillic_en")  # «Добавить вариант», into its field
            else:
                keys(wid, f"alt+{k}")
            type_text(option)
        keys(wid, "alt+Cyrillic_ie", *["Down"] * (right - 1))  # «Верный»


def heard_boxes(program):
    """The names a screen reader hears for the editor's drop-down lists, read through AT-SPI."""
    found = atspi.find_frame(program, EDITOR, prefix=True)
    return sorted(n.name for _, n in atspi.walk(found) if n.role == Atspi.Role.COMBO_BOX)


def check_file(program, path):
    with open(path, "rb") as f:
        data = f.read()
    lesson = tomllib.loads(data.decode("utf-8"))
    got = [(t["question"], t["options"], t["answer"]) for t in lesson["task"]]
    want = [(b + "{" + n + "/" + d + "}" + a, o, r) for b, n, d, a, o, r in TASKS]
    if lesson["topic"] != "Дроби" or got != want:
        raise Failure(f"the saved lesson is not the one typed:\n{data.decode()}")
    check = subprocess.run([program, "--check", path], capture_output=True, text=True, timeout=WAIT)
    if check.returncode != 0 or "ошибок нет, заданий: 3" not in check.stdout:
        raise Failure(f"--check of the saved lesson: {check.returncode}\n{check.stdout}{check.stderr}")
    return data


def drill(session):
    frame = atspi.find_frame(session.program)
    pupil = poll("the pupil's window", lambda: (harness.find_windows(TITLE) or [None])[0])

    def said(words):
        return any(n.role == Atspi.Role.NOTIFICATION and words in n.name for _, n in atspi.walk(frame))

    for n, task in enumerate(TASKS, start=1):
        poll(f"task {n}", lambda: any(n_.name == f"задания {n}" for _, n_ in atspi.walk(frame)))
        keys(pupil, str(task[5]))
        if n < len(TASKS):
            poll(f"task {n} solved", lambda: said("Теперь нажмите далее"))
            keys(pupil, "Return")
    poll("«Все задания решены»", lambda: said("Все задания решены"))
    return pupil


@pytest.fixture
def russian_keyboard():
    # Russian letters are on the layout's keys, as on a teacher's keyboard.
    run("setxkbmap", "-layout", "ru,us")
    yield
    run("setxkbmap", "us", check=False)


def test_lesson_by_keyboard(session, launch, program_path, russian_keyboard):
    path = os.path.join(tempfile.mkdtemp(prefix="fd-editor-"), "урок.toml")
    session.start_bus()
    editor = session.start(launch, "--edit", path)
    wid = editor_window()
    editor.wid = wid  # for the failure's screenshot
    make_lesson(wid)
    editor.screenshot("made", window="root")
    # The boxes are heard by what they are for, not by the option they show:
    # the task's, and those of a block's form, there while folded away.
    boxes = heard_boxes(editor)
    if boxes != ["верный вариант", "вид заданий", "какие дроби сравнивать", "порядок вариантов"]:
        raise Failure(f"the drop-down lists are heard as {boxes}")
    keys(wid, CTRL_S)
    poll("the saved file", lambda: os.path.exists(path))
    editor_window(modified=False)
    saved = check_file(program_path, path)

    keys(wid, "F5")
    pupil = drill(session)
    editor.screenshot("tried", window="root")
    keys(pupil, "alt+F4")
    poll("the pupil's window closed", lambda: not harness.find_windows(TITLE))

    # An unsaved change is asked about before closing.
    wid = editor_window()
    keys(wid, "alt+Cyrillic_te", "End")
    type_text("!")
    wid = editor_window(modified=True)
    keys(wid, "alt+F4")
    box = poll("«Сохранить изменения?»", lambda: (harness.find_windows(EDITOR) or [None])[0])
    editor.screenshot("asks", window="root")
    keys(box, "Escape")
    poll("the question gone", lambda: not harness.find_windows(EDITOR))
    wid = editor_window(modified=True)
    keys(wid, "alt+F4")
    box = poll("«Сохранить изменения?» again", lambda: (harness.find_windows(EDITOR) or [None])[0])
    keys(box, "alt+Cyrillic_en")  # «Не сохранять»
    editor.expect_exit(WAIT, "«Не сохранять»")
    with open(path, "rb") as f:
        if f.read() != saved:
            raise Failure("the file changed although the change was not saved")


# A lesson as the editor writes it, so that the restored draft's file can be told byte for byte.
DRAFT_LESSON = ('topic = "Дроби"\n\n[[task]]\nquestion = "Какой является дробь {12/7}?"\n'
                'options = ["правильной", "неправильной"]\nanswer = 2\n')
DRAFT_ADDED = " Подумайте."


def draft_copies(home):
    return glob.glob(os.path.join(home, "data", "**", "drafts", "*.json"), recursive=True)


@pytest.mark.parametrize("signal_name", ["SIGKILL", "SIGTERM"])
def test_draft_survives(launch, russian_keyboard, signal_name):
    """An edit left unsaved when the editor is killed (or told to end) is offered at the next
    start, and restored and saved it gives the very file the editor would have saved."""
    home = harness.make_home(prefix="fd-e2e-draft-")
    folder = tempfile.mkdtemp(prefix="fd-editor-")
    path = os.path.join(folder, "урок.toml")
    with open(path, "w", encoding="utf-8") as f:
        f.write(DRAFT_LESSON)
    try:
        first = launch(args=("--edit", path), home=home)
        wid = first.wid = editor_window()
        keys(wid, "alt+Cyrillic_ve", "ctrl+End")
        type_text(DRAFT_ADDED)
        editor_window(modified=True)
        # Within a few seconds of the edit, with nothing saved.
        harness.poll("the draft's recovery copy", lambda: draft_copies(home), 15)
        first.screenshot("edited", window="root")
        os.kill(first.proc.pid, getattr(signal, signal_name))
        rc, _ = first.wait_exit(WAIT)
        if signal_name == "SIGTERM" and rc != 0:
            raise Failure(f"SIGTERM: exit code {rc}, expected 0")
        if not draft_copies(home):
            raise Failure(f"{signal_name}: the recovery copy is gone")
        with open(path, encoding="utf-8") as f:
            if f.read() != DRAFT_LESSON:
                raise Failure(f"{signal_name}: the lesson file changed although nothing was saved")

        second = launch(args=("--edit", path), home=home)
        wid = second.wid = editor_window()
        time.sleep(0.5)
        second.screenshot("offered", window="root")
        press(wid, "alt+Cyrillic_softsign")  # «Восстановить»
        editor_window(modified=True)
        keys(wid, CTRL_S)
        editor_window(modified=False)
        with open(path, encoding="utf-8") as f:
            saved = f.read()
        want = DRAFT_LESSON.replace("{12/7}?", "{12/7}?" + DRAFT_ADDED)
        if saved != want:
            raise Failure(f"the restored draft saved as\n{saved}\nnot as\n{want}")
        if draft_copies(home):
            raise Failure("the recovery copy stayed after the save")
        keys(wid, "alt+F4")
        second.expect_exit(WAIT, "closing the saved lesson")
    finally:
        shutil.rmtree(home, ignore_errors=True)
        shutil.rmtree(folder, ignore_errors=True)


@pytest.mark.parametrize("asking", ["not a lesson", "save changes"])
def test_sigterm_while_asking(launch, russian_keyboard, asking):
    """SIGTERM while the editor asks something (a file that is not a lesson, at
    the start; «Сохранить изменения?» on closing) ends it with 0, the draft kept."""
    home = harness.make_home(prefix="fd-e2e-asking-")
    folder = tempfile.mkdtemp(prefix="fd-editor-")
    path = os.path.join(folder, "урок.toml")
    with open(path, "w", encoding="utf-8") as f:
        f.write(DRAFT_LESSON if asking == "save changes" else 'topic = "Дроби\n')
    try:
        p = launch(args=("--edit", path), home=home)
        if asking == "save changes":
            wid = p.wid = editor_window()
            keys(wid, "alt+Cyrillic_ve", "ctrl+End")
            type_text(DRAFT_ADDED)
            editor_window(modified=True)
            keys(wid, "alt+F4")
        poll("the question", lambda: harness.find_windows(f"^{EDITOR}$"))
        p.screenshot("asking", window="root")
        os.kill(p.proc.pid, signal.SIGTERM)
        p.expect_exit(WAIT, f"SIGTERM while asking ({asking})")
        if asking == "save changes" and not draft_copies(home):
            raise Failure("SIGTERM while asking dropped the draft")
    finally:
        shutil.rmtree(home, ignore_errors=True)
        shutil.rmtree(folder, ignore_errors=True)


def test_block_by_keyboard(launch, program_path, russian_keyboard):
    """A block of generated tasks added after the task, its count typed, saved: the file has
    the block where it was put, --check counts its tasks, and one undo of the count is one Ctrl+Z."""
    home = harness.make_home(prefix="fd-e2e-block-")
    path = os.path.join(tempfile.mkdtemp(prefix="fd-editor-"), "урок.toml")
    with open(path, "w", encoding="utf-8") as f:
        f.write(DRAFT_LESSON)
    editor = launch(args=("--edit", path), home=home)
    wid = editor.wid = editor_window()
    press(wid, "alt+Cyrillic_be")  # «Добавить блок заданий»
    editor_window(modified=True)
    keys(wid, "alt+Cyrillic_es", "ctrl+Cyrillic_ef")  # «Сколько заданий», all of it
    type_text("12")
    keys(wid, "Tab")
    time.sleep(0.5)
    editor.screenshot("block", window="root")
    keys(wid, CTRL_S)
    editor_window(modified=False)
    with open(path, "rb") as f:
        lesson = tomllib.loads(f.read().decode("utf-8"))
    if lesson.get("generate") != [{"kind": "to_mixed", "count": 12}] or len(lesson["task"]) != 1:
        raise Failure(f"the saved lesson: {lesson}")
    check = subprocess.run([program_path, "--check", path], capture_output=True, text=True, timeout=WAIT)
    if check.returncode != 0 or "ошибок нет, заданий: 13" not in check.stdout:
        raise Failure(f"--check of the saved lesson: {check.returncode}\n{check.stdout}{check.stderr}")
    # The count typed undoes as one step, back to the block as it was added.
    keys(wid, "ctrl+Cyrillic_ya")
    editor_window(modified=True)
    keys(wid, CTRL_S)
    editor_window(modified=False)
    with open(path, "rb") as f:
        lesson = tomllib.loads(f.read().decode("utf-8"))
    if lesson.get("generate") != [{"kind": "to_mixed", "count": 5}]:
        raise Failure(f"after one undo: {lesson}")
