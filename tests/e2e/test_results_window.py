"""The teacher's results window read as a screen reader reads it, on a real X server.

Run inside xsession.sh:
    xsession.sh python3 -m pytest test_results_window.py --program P --artifacts DIR
Writes a results folder with one pupil's round (one wrong answer), a .json
that is not a round and a file of the teacher's that is simply not one, starts `PROGRAM --results FOLDER` on a private session bus
and reads the table through AT-SPI's Table interface, cell by cell: the pupil,
«9 из 10» right at the first try, 1 error. Then a second round is put in the
folder while the window is open, and the table gains its row. Started on a
folder that is not there, the window says so in words and shows the folder's
rounds once it is made.
"""

import json
import os
import shutil
import tempfile

import pytest

import harness
from harness import Failure

try:
    import atspi
    from atspi import Atspi, poll
except ImportError as e:
    pytest.fail(f"results: needs PyGObject and the Atspi typelib (python3-gi, gir1.2-atspi-2.0): {e}",
                pytrace=False)

PUPIL = "Иванов Пётр"
COLUMNS = {"Ученик": 0, "Класс": 1, "Верно с первого раза": 5, "Ошибки": 6}


def a_round(pupil, wrong_on):
    """A whole round of ten tasks, the task `wrong_on` answered wrong once first."""
    tasks = []
    for n in range(1, 11):
        picks = [{"shown": 2, "option": 2, "mistake": ""}] if n == wrong_on else []
        picks.append({"shown": 1, "option": 1, "mistake": ""})
        tasks.append({"number": n, "question": f"Какой является дробь {{{n + 7}/7}}?", "kind": "",
                      "picks": picks, "solved": True, "first_try": n != wrong_on, "seconds": 10.0})
    return {"format": 1, "program": "0.1.0",
            "lesson": {"topic": "Правильные и неправильные дроби", "id": "builtin:fractions", "tasks": 10},
            "pupil": {"name": pupil, "class": "5 Б"}, "computer": "PC-12",
            "started": "2026-12-14T10:15:02+03:00", "ended": "2026-12-14T10:16:42+03:00", "finished": True,
            "tasks": tasks, "totals": {"right": 10, "wrong": 1, "seconds": 100.0}}


def write(folder, name, data):
    # As the pupil's program does: a temporary name, then renamed into place.
    part = os.path.join(folder, "." + name + ".part")
    with open(part, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False)
    os.rename(part, os.path.join(folder, name))


def results_frame(program):
    def app():
        if program.proc.poll() is not None:
            raise Failure(f"program exited with {program.proc.returncode}")
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            a = desktop.get_child_at_index(i)
            if a is not None and a.get_process_id() == program.proc.pid:
                return a
        return None

    application = poll("the program on the accessibility bus", app)
    application.set_cache_mask(Atspi.Cache.NONE)

    def frame():
        for i in range(application.get_child_count()):
            f = application.get_child_at_index(i)
            if f is not None and f.get_role() == Atspi.Role.FRAME and \
                    (f.get_name() or "").startswith("Результаты учеников"):
                return f
        return None

    return poll("a frame named «Результаты учеников — …»", frame)


def rounds_table(frame):
    def probe():
        found = [n for _, n in atspi.walk(frame) if n.role == Atspi.Role.TABLE and n.name == "раунды учеников"]
        return found[0].acc if found else None
    return poll("the table «раунды учеников»", probe)


def cell(table, row, column):
    return Atspi.Table.get_accessible_at(table, row, column).get_name()


@pytest.fixture
def folder():
    path = tempfile.mkdtemp(prefix="fd-results-результаты-")
    yield path
    shutil.rmtree(path, ignore_errors=True)


def test_the_teacher_reads_the_pupils_round_by_its_cells(session, launch, folder):
    write(folder, "2026-12-14_10-15-02_Иванов-Пётр_1a2b3c4d.json", a_round(PUPIL, 3))
    with open(os.path.join(folder, "список.json"), "w", encoding="utf-8") as f:
        f.write("{}")
    with open(os.path.join(folder, "список.xlsx"), "wb") as f:  # the teacher's own table: no round at all
        f.write(b"PK")

    session.start_bus()
    program = session.start(launch, "--results", folder)
    frame = results_frame(program)
    table = rounds_table(frame)
    if "Table" not in table.get_interfaces():
        raise Failure(f"the table has no Table interface: {table.get_interfaces()}")
    poll("one row", lambda: Atspi.Table.get_n_rows(table) == 1)
    header = [Atspi.Table.get_column_header(table, c).get_name() for c in COLUMNS.values()]
    assert header == list(COLUMNS)
    assert cell(table, 0, COLUMNS["Ученик"]) == PUPIL
    assert cell(table, 0, COLUMNS["Класс"]) == "5 Б"
    assert cell(table, 0, COLUMNS["Верно с первого раза"]) == "9 из 10"
    assert cell(table, 0, COLUMNS["Ошибки"]) == "1"

    # The .json that is not a round is listed apart, with its reason; the table is not listed.
    def unreadable():
        found = [n for _, n in atspi.walk(frame)
                 if n.role == Atspi.Role.TABLE and n.name == "файлы, которые не прочитаны"]
        if not found or Atspi.Table.get_n_rows(found[0].acc) != 1:
            return None
        return cell(found[0].acc, 0, 0), cell(found[0].acc, 0, 1)
    assert poll("the unreadable file listed", unreadable) == ("список.json", "не файл результата")

    # A round arriving while the window is open gets its row.
    write(folder, "2026-12-14_10-20-00_Смирнова-Анна_99aa00bb.json", a_round("Смирнова Анна", 5))
    poll("the second round's row", lambda: Atspi.Table.get_n_rows(table) == 2, timeout=10)
    program.find_window(by_pid=True)
    program.screenshot("results")


def test_a_folder_not_there_is_told_and_waited_for(session, launch, folder):
    missing = os.path.join(folder, "результаты 5 Б")
    session.start_bus()
    program = session.start(launch, "--results", missing)
    frame = results_frame(program)

    def note():
        found = [n.name for _, n in atspi.walk(frame) if n.role == Atspi.Role.LABEL and
                 "с этого компьютера не видно" in (n.name or "")]
        return found[0] if found else None
    said = poll("the words that the folder is not seen from here", note)
    assert f"«{missing}»" in said and "раунды учеников остаются на их компьютерах" in said, said
    program.find_window(by_pid=True)
    program.screenshot("results-folder-missing")

    os.mkdir(missing)
    write(missing, "2026-12-14_10-15-02_Иванов-Пётр_1a2b3c4d.json", a_round(PUPIL, 3))
    table = rounds_table(frame)
    poll("the round of the folder made meanwhile", lambda: Atspi.Table.get_n_rows(table) == 1, timeout=10)
    poll("the words gone", lambda: note() is None)
