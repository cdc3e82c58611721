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

import os
import shutil
import tempfile

import pytest

from harness import Failure, a_round, write_round

try:
    import atspi
    from atspi import Atspi, poll
except ImportError as e:
    pytest.fail(f"results: needs PyGObject and the Atspi typelib (python3-gi, gir1.2-atspi-2.0): {e}",
                pytrace=False)

PUPIL = "Иванов Пётр"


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
    write_round(folder, "2026-12-14_10-15-02_Иванов-Пётр_1a2b3c4d.json", a_round(PUPIL, 3))
    with open(os.path.join(folder, "список.json"), "w", encoding="utf-8") as f:
        f.write("{}")
    with open(os.path.join(folder, "список.xlsx"), "wb") as f:  # the teacher's own table: no round at all
        f.write(b"PK")

    session.start_bus()
    program = session.start(launch, "--results", folder)
    frame = atspi.find_frame(program, "Результаты учеников", prefix=True)
    table = rounds_table(frame)
    if "Table" not in table.get_interfaces():
        raise Failure(f"the table has no Table interface: {table.get_interfaces()}")
    poll("one row", lambda: Atspi.Table.get_n_rows(table) == 1)
    # Each column found by its header, as a screen reader names it.
    header = [Atspi.Table.get_column_header(table, c).get_name() for c in range(Atspi.Table.get_n_columns(table))]
    said = {name: cell(table, 0, c) for c, name in enumerate(header)}
    assert said["Ученик"] == PUPIL
    assert said["Класс"] == "5 Б"
    assert said["Верно с первого раза"] == "9 из 10"
    assert said["Ошибки"] == "1"

    # The .json that is not a round is listed apart, with its reason; the table is not listed.
    def unreadable():
        found = [n for _, n in atspi.walk(frame)
                 if n.role == Atspi.Role.TABLE and n.name == "файлы, которые не прочитаны"]
        if not found or Atspi.Table.get_n_rows(found[0].acc) != 1:
            return None
        return cell(found[0].acc, 0, 0), cell(found[0].acc, 0, 1)
    assert poll("the unreadable file listed", unreadable) == ("список.json", "нет поля format")

    # A round arriving while the window is open gets its row.
    write_round(folder, "2026-12-14_10-20-00_Смирнова-Анна_99aa00bb.json", a_round("Смирнова Анна", 5))
    poll("the second round's row", lambda: Atspi.Table.get_n_rows(table) == 2, timeout=10)
    program.find_window(by_pid=True)
    program.screenshot("results")


def test_a_folder_not_there_is_told_and_waited_for(session, launch, folder):
    missing = os.path.join(folder, "результаты 5 Б")
    session.start_bus()
    program = session.start(launch, "--results", missing)
    frame = atspi.find_frame(program, "Результаты учеников", prefix=True)

    def note():
        found = [n.name for _, n in atspi.walk(frame) if n.role == Atspi.Role.LABEL and
                 "с этого компьютера не видно" in (n.name or "")]
        return found[0] if found else None
    said = poll("the words that the folder is not seen from here", note)
    assert f"«{missing}»" in said and "раунды учеников остаются на их компьютерах" in said, said
    program.find_window(by_pid=True)
    program.screenshot("results-folder-missing")

    os.mkdir(missing)
    write_round(missing, "2026-12-14_10-15-02_Иванов-Пётр_1a2b3c4d.json", a_round(PUPIL, 3))
    table = rounds_table(frame)
    poll("the round of the folder made meanwhile", lambda: Atspi.Table.get_n_rows(table) == 1, timeout=10)
    poll("the words gone", lambda: note() is None)
