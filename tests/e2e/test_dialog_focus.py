"""Each dialog takes the keyboard as it comes up, under every window manager the
program supports and with none; each case has an X server and a window manager
of its own, on a Russian keyboard layout.

Run on its own:  python3 -m pytest test_dialog_focus.py --program P --artifacts DIR
Keys go to whatever has the X focus: nothing here gives a dialog the focus or
clicks it first, as the other cases' key helpers do.

test_editor_messages: the editor on a lesson with a change typed. Ctrl+Q and,
a millisecond later, before the question is on screen, Enter: «Сохранить
изменения?» is answered by its default button, the lesson is saved and the
editor closes. Then, with the lesson's folder gone, Ctrl+Q, and Enter as soon
as the question appears: the save fails, «Урок не сохранён …» comes up, and
the Enter typed as soon as it appears closes it; the editor stays, the change
kept.

test_pupil_name: a lesson with a results folder starts with the pupil's name
dialog; the name typed as soon as it appears goes into its field, Tab and the
class into the next, Enter starts the lesson, whose window names the pupil.
"""

import os
import shutil
import tempfile

import pytest

import harness
from harness import TITLE, Failure, PrivateX, WindowManager, poll, run, tool_env

WINDOW_MANAGERS = ["openbox", "icewm", "fluxbox", "xfwm4", "metacity", "mutter", "kwin", "marco", "muffin", "none"]
EDITOR = "Редактор урока"
LESSON = ('topic = "Дроби"\n\n[[task]]\nquestion = "Какой является дробь {12/7}?"\n'
          'options = ["правильной", "неправильной"]\nanswer = 2\n')
PUPIL, CLASS = "Иванов Пётр", "5 Б"
# Ctrl+Q as typed on the Russian layout: the key that carries Q in the Latin one.
CTRL_Q = "ctrl+Cyrillic_shorti"
WAIT = 30  # s
NOW = 0.005  # s between looks while waiting for a window to appear: "as soon as"


@pytest.fixture
def desktop(request):
    """The case's own X server and window manager (none: the bare server), with the
    Russian layout a school's keyboard has: (display, home)."""
    wm_name = request.node.callspec.params["wm"]
    home = harness.make_home("fd-dialog-focus-")
    xserver = wm = None
    try:
        xserver = PrivateX(home, "1920x1080x24")
        if wm_name != "none":
            wm = WindowManager(wm_name, xserver.display, home)
        run("setxkbmap", "-layout", "ru,us", env=tool_env(xserver.display))
        yield xserver.display, home
    finally:
        for server in (wm, xserver):
            if server:
                server.stop()
        shutil.rmtree(home, ignore_errors=True)


def xdotool(display, *args):
    return run("xdotool", *args, env=tool_env(display), timeout=WAIT)


def dialogs(p, title):
    """The program's visible windows titled exactly title."""
    return harness.find_windows(title, p.display, p.proc.pid)


def appearing(p, title, other_than=()):
    """Waits, looking often, for a window of the program titled title (other than
    those given) to be on screen; returns it the moment it is."""
    return poll(f"«{title}»", lambda: [w for w in dialogs(p, title) if w not in other_than], WAIT, every=NOW)[0]


def edit_with_a_change(p):
    """The editor's window, a «!» typed at the end of the lesson's topic; the window
    given the keyboard first, as a teacher's click in it would."""
    wid = p.wid = poll("the editor's window", lambda: dialogs(p, f"{EDITOR} — урок\\.toml"), WAIT)[0]
    if p.display and harness.wm_check_window(p.display):
        harness.focus(wid, p.display, timeout=WAIT)
    else:  # no window manager: the focus is set directly, as a click would under one
        xdotool(p.display, "windowfocus", "--sync", wid)
    xdotool(p.display, "key", "alt+Cyrillic_te", "End")  # «Тема урока»
    xdotool(p.display, "type", "!")
    poll("the change marked in the title",
         lambda: xdotool(p.display, "getwindowname", wid).strip().endswith("*"), WAIT)
    return wid


@pytest.mark.parametrize("wm", WINDOW_MANAGERS)
def test_editor_messages(desktop, launch, wm):
    display, home = desktop
    folder = tempfile.mkdtemp(prefix="fd-dialog-focus-lesson-", dir=home)
    path = os.path.join(folder, "урок.toml")
    with open(path, "w", encoding="utf-8") as f:
        f.write(LESSON)

    # Enter typed ahead of the question: the default, «Сохранить».
    p = launch(display=display, args=("--edit", path), home=home, name=f"dialog-focus-{wm}-ahead")
    edit_with_a_change(p)
    xdotool(display, "key", "--delay", "1", CTRL_Q, "Return")
    try:
        rc, _ = p.wait_exit(10)
    except Failure:
        asking = "«Сохранить изменения?» is still asking" if dialogs(p, EDITOR) else "no question on screen"
        raise Failure(f"the Enter typed a millisecond after Ctrl+Q was lost: {asking}") from None
    with open(path, encoding="utf-8") as f:
        saved = f.read()
    if rc != 0 or 'topic = "Дроби!"' not in saved:
        raise Failure(f"Enter typed with Ctrl+Q: exit {rc}, the lesson reads\n{saved}\n"
                      "(expected it saved with the change and the editor closed)")

    # Enter as each message appears, the second shown as the first goes.
    p = launch(display=display, args=("--edit", path), home=home, name=f"dialog-focus-{wm}")
    editor = edit_with_a_change(p)
    shutil.rmtree(folder)  # the save that «Сохранить» asks for fails
    xdotool(display, "key", CTRL_Q)
    question = appearing(p, EDITOR)
    xdotool(display, "key", "Return")
    message = appearing(p, EDITOR, other_than=(question,))
    p.screenshot("not-saved", window="root")
    xdotool(display, "key", "Return")
    poll("«Урок не сохранён» closed by that Enter", lambda: not dialogs(p, EDITOR), 5)
    if p.proc.poll() is not None:
        raise Failure(f"the editor ended ({p.proc.returncode}) although the lesson was not saved")
    if not xdotool(display, "getwindowname", editor).strip().endswith("*"):
        raise Failure("the editor no longer marks the unsaved change")
    p.note(f"question {question}, message {message}")


@pytest.mark.parametrize("wm", WINDOW_MANAGERS)
def test_pupil_name(desktop, launch, wm, tmp_path):
    display, home = desktop
    lesson = tmp_path / "урок.toml"
    lesson.write_text('results_folder = "результаты"\n' + LESSON, encoding="utf-8")
    (tmp_path / "результаты").mkdir()
    p = launch(display=display, args=(str(lesson),), home=home, name=f"dialog-focus-{wm}-pupil")
    dialog = p.wid = appearing(p, TITLE)
    xdotool(display, "type", "--delay", "30", PUPIL)
    xdotool(display, "key", "Tab")
    xdotool(display, "type", "--delay", "30", CLASS)
    p.screenshot("name", window="root")
    xdotool(display, "key", "Return")
    title = f"{TITLE} — {PUPIL}, {CLASS}"
    try:
        p.wid = poll(f"the lesson window titled {title!r}", lambda: dialogs(p, title), 15)[0]
    except Failure:
        shown = [xdotool(display, "getwindowname", w).strip() for w in harness.find_windows(None, display, p.proc.pid)]
        raise Failure(f"the name and class typed as the dialog {dialog} appeared did not start the lesson "
                      f"titled {title!r}; the program's windows now: {shown}") from None
