#!/usr/bin/env python3
"""The lesson window as a screen reader sees it, through AT-SPI.

Run inside xsession.sh:  xsession.sh python3 -m pytest test_atspi.py --program P --artifacts DIR
Starts a private D-Bus session (the accessibility bus is activated from it),
runs the program with its accessibility bridge on, reads the accessible tree
and does one task through the Action interface. On failure it prints the tree.
"""

import time
import warnings

import pytest

from harness import Failure

try:
    import atspi
    from atspi import WAIT, Atspi, GLib, poll, pump
except ImportError as e:
    pytest.fail(f"atspi: needs PyGObject and the Atspi typelib (python3-gi, gir1.2-atspi-2.0): {e}",
                pytrace=False)

TASK_1 = ("Задание 1 из десяти. Какой является дробь двенадцать седьмых? "
          "Вариант 1, правильной. Вариант 2, неправильной.")
TASK_1_OPTIONS = ""  # all in the name, which is what a screen reader reads
TASK_1_RIGHT, TASK_1_WRONG = 2, 3
# Texts that would give an answer away; "верн" also catches "верно" and "неверно".
GIVEAWAYS = ("верн", "✓", "(ответ", "ответ:")
VERDICT_DESCRIPTION = "проверка ответа"


class Window:
    def __init__(self, frame):
        self.frame = frame
        self.nodes = []

    def read(self):
        self.nodes = [n for _, n in atspi.walk(self.frame)]
        return self.nodes

    def dump(self):
        return atspi.dump(self.frame)

    def find(self, role, name=None, description=None, fresh=True):
        nodes = self.read() if fresh else self.nodes
        return [n for n in nodes if n.role == role
                and (name is None or n.name == name)
                and (description is None or n.description == description)]

    def one(self, role, name=None, description=None, fresh=True):
        found = self.find(role, name, description, fresh)
        if len(found) != 1:
            which = "".join([f" named {name!r}" if name is not None else "",
                             f" described {description!r}" if description is not None else ""])
            raise Failure(f"expected one {role.value_nick}{which}, found {len(found)}")
        return found[0]

    def wait_for(self, role, name, timeout=WAIT):
        return poll(f"a {role.value_nick} named {name!r}", lambda: self.find(role, name), timeout)[0]

    def press(self, name):
        button = self.one(Atspi.Role.PUSH_BUTTON, name).acc
        if "Action" not in button.get_interfaces():
            raise Failure(f"button {name!r} has no Action interface")
        with warnings.catch_warnings():  # its successor get_name is hidden by the accessible's own
            warnings.simplefilter("ignore", DeprecationWarning)
            names = [Atspi.Action.get_action_name(button, i).lower() for i in range(button.get_n_actions())]
        index = names.index("press") if "press" in names else 0
        if not button.do_action(index):
            raise Failure(f"action {index} of button {name!r} ({names}) failed")

    def check_nothing_gives_away(self, verdict=None, said=None):
        """No name or description in the window hints at the right answer;
        only the verdict label may read what it was told to, and the
        announcement what was just said."""
        for n in self.read():
            for text in (n.name, n.description):
                if n.description == VERDICT_DESCRIPTION and text == verdict:
                    continue
                if n.role == Atspi.Role.NOTIFICATION and said is not None and text == said:
                    continue
                for marker in GIVEAWAYS:
                    if marker in text:
                        raise Failure(f"{n} contains {marker!r}")


class Announcements:
    """Name changes the program sends, as a screen reader hears them."""

    def __init__(self):
        self.heard = []
        self.listener = Atspi.EventListener.new(self.on_event)
        self.listener.register("object:property-change:accessible-name")

    def on_event(self, event):
        # Qt sends the object, not the new name, with the event: ask the object.
        try:
            self.heard.append(event.source.get_name() or "")
        except GLib.Error as e:
            self.heard.append(f"<{e}>")

    def wait(self, what, test, timeout=WAIT):
        try:
            poll(f"an announced name {what}", lambda: any(test(v) for v in self.heard), timeout)
        except Failure as e:
            raise Failure(f"{e}; heard {self.heard}") from None


def check_start(w, seen):
    R, S = Atspi.Role, Atspi.StateType
    w.wait_for(R.IMAGE, TASK_1)
    w.read()
    seen.append("tree at start:\n" + w.dump())

    for name in ("ответ 1", "ответ 2", "ответ 3", "ответ 4", "далее", "закрыть"):
        b = w.one(R.PUSH_BUTTON, name, fresh=False)
        if not (b.has(S.ENABLED) and b.has(S.SENSITIVE) and b.has(S.SHOWING)):
            raise Failure(f"button {b} should be enabled and showing")
    again = w.one(R.PUSH_BUTTON, "повторить", fresh=False)
    if again.has(S.ENABLED) or again.has(S.SENSITIVE):
        raise Failure(f"button {again} should be disabled")

    for name in ("задания 1", "выполнено 0", "ошибки 0", "ноль секунд"):
        w.one(R.LABEL, name, fresh=False)

    task = w.one(R.IMAGE, TASK_1, fresh=False)
    if task.description != TASK_1_OPTIONS or not task.has(S.SHOWING):
        raise Failure(f"task picture {task}: expected description {TASK_1_OPTIONS!r}, showing")
    # The owl and the stopwatch digits are decoration: nameless and hidden.
    for n in w.find(R.IMAGE, fresh=False):
        if n is task:
            continue
        if n.name or n.description or n.has(S.SHOWING) or n.has(S.VISIBLE):
            raise Failure(f"decorative picture {n} is announced")

    # The stopwatch's dots are decoration too.
    for n in w.find(R.LABEL, ".", fresh=False):
        if n.has(S.SHOWING) or n.has(S.VISIBLE):
            raise Failure(f"decorative dot {n} is announced")
    # The verdict, silent so far, under its own neutral name rather than the group box's caption.
    w.one(R.LABEL, VERDICT_DESCRIPTION, description=VERDICT_DESCRIPTION, fresh=False)
    w.check_nothing_gives_away()


def check_drill(w, heard, seen):
    R = Atspi.Role
    # The program only sends what someone is listening for, and learns of a new
    # listener over the bus; so wait until a harmless reset of the stopwatch is heard.
    time_label = "Сброс, ноль секунд."

    def reset_heard():
        if time_label in heard.heard:
            return True
        w.press("сброс")
        end = time.monotonic() + 0.5
        while time.monotonic() < end and time_label not in heard.heard:
            pump()
            time.sleep(0.02)
        return time_label in heard.heard

    poll("the program to announce name changes", reset_heard)
    heard.heard.clear()

    w.press(f"ответ {TASK_1_WRONG}")
    seen.append(f"pressed ответ {TASK_1_WRONG}")
    w.wait_for(R.LABEL, "ошибки 1")
    poll("the verdict to read неверно",
         lambda: w.one(R.LABEL, description=VERDICT_DESCRIPTION).name == "неверно")
    heard.wait('"неверно"', lambda v: v == "неверно")
    heard.wait('"ошибки 1"', lambda v: v == "ошибки 1")
    heard.wait('"Неверно. Ошибки 1."', lambda v: v == "Неверно. Ошибки 1.")
    w.one(R.LABEL, "выполнено 0")
    w.check_nothing_gives_away(verdict="неверно", said="Неверно. Ошибки 1.")

    w.press(f"ответ {TASK_1_RIGHT}")
    seen.append(f"pressed ответ {TASK_1_RIGHT}")
    w.wait_for(R.LABEL, "выполнено 1")
    heard.wait('"выполнено 1"', lambda v: v == "выполнено 1")
    heard.wait('"Верно. …"', lambda v: v == "Верно. Выполнено 1. Теперь нажмите далее.")
    w.one(R.LABEL, "ошибки 1")

    w.press("далее")
    seen.append("pressed далее")
    poll("the task picture to show task 2",
         lambda: [n for n in w.find(R.IMAGE) if n.name.startswith("Задание 2 из десяти.")])
    heard.wait('"Задание 2 из десяти. …"', lambda v: v.startswith("Задание 2 из десяти."))
    w.one(R.LABEL, "задания 2")
    w.check_nothing_gives_away()


def test_atspi(session, launch):
    seen = []
    w = None
    try:
        session.start_bus()
        w = Window(atspi.find_frame(session.start(launch)))
        heard = Announcements()
        check_start(w, seen)
        check_drill(w, heard, seen)
    except (Failure, GLib.Error, OSError):
        if w is not None:
            try:
                seen.append("tree now:\n" + w.dump())
            except GLib.Error:
                pass
        print("\n".join(seen))
        print("bus output:\n" + session.output())
        raise
