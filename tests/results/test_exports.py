"""The exports as a spreadsheet program reads them: every cell of the .xlsx
(through openpyxl) and of the .csv (through Python's csv) against the round
files themselves, under the headers of the program's one table of columns
(printed by fd_make_results --columns) in its order, each cell of its column's
kind, and a pupil's name that looks like a formula stays text.
Every file is written under a Russian desktop's locale and under C.UTF-8 (the
round files, the exports and a lesson file), and read back by a reader of its
format: a format that fixes a decimal point gets one whatever the locale."""
import csv
import datetime
import json
import locale
import os
import pathlib
import subprocess
import tomllib

import pytest

openpyxl = pytest.importorskip("openpyxl")

LOCALES = ["ru_RU.UTF-8", "C.UTF-8"]
LESSONS = pathlib.Path(__file__).resolve().parents[2] / "lessons"


def locale_env(name):
    try:
        saved = locale.setlocale(locale.LC_ALL)
        locale.setlocale(locale.LC_ALL, name)
        locale.setlocale(locale.LC_ALL, saved)
    except locale.Error:
        pytest.skip(f"the {name} locale is not generated on this machine (scripts/deps.sh test makes it)")
    env = {k: v for k, v in os.environ.items() if not (k.startswith("LC_") or k in ("LANG", "LANGUAGE"))}
    return dict(env, LANG=name, LC_ALL=name)


@pytest.fixture(scope="module", params=LOCALES)
def env(request):
    return locale_env(request.param)


@pytest.fixture(scope="module")
def folder(request, env, tmp_path_factory):
    d = tmp_path_factory.mktemp("результаты")
    subprocess.run([request.config.getoption("make_results"), str(d), "12"], check=True, env=env)
    # A pupil who typed a formula, and one with the separator and quotes in the name.
    files = sorted(d.glob("*.json"))
    for path, name in ((files[0], "=1+1"), (files[1], 'Ли; "Ан"')):
        data = json.loads(path.read_text(encoding="utf-8"))
        data["pupil"]["name"] = name
        path.write_text(json.dumps(data, ensure_ascii=False), encoding="utf-8")
    # A window closed on task 5, before any answer to it, with two wrong answers given to task 4.
    data = json.loads(files[2].read_text(encoding="utf-8"))
    data["finished"] = False
    data["tasks"] = data["tasks"][:5]
    data["tasks"][3].update(picks=[{"shown": 2, "option": 2, "mistake": ""}, {"shown": 3, "option": 3, "mistake": ""}],
                            solved=False, first_try=False)
    data["tasks"][4].update(picks=[], solved=False, first_try=False)
    files[2].write_text(json.dumps(data, ensure_ascii=False), encoding="utf-8")
    # A round of a newer program: a kind and a mistake this one does not know.
    data = json.loads(files[3].read_text(encoding="utf-8"))
    for task in data["tasks"]:
        if task["kind"]:
            task["kind"] = "to_percent"
            for pick in task["picks"]:
                if pick["mistake"]:
                    pick["mistake"] = "halved_the_whole"
    files[3].write_text(json.dumps(data, ensure_ascii=False), encoding="utf-8")
    (d / "2026-12-01_09-00-00_Обрывок_0000beef.json").write_text('{"format": 1, "pup', encoding="utf-8")
    return d


@pytest.fixture(scope="module")
def columns(request):
    """The exports' columns as the program's one table of them has them."""
    run = subprocess.run([request.config.getoption("make_results"), "--columns"], capture_output=True, check=True)
    return json.loads(run.stdout)


def expected_rows(folder, columns):
    rounds = []
    for path in sorted(folder.glob("*.json")):
        try:
            rounds.append(json.loads(path.read_text(encoding="utf-8")))
        except json.JSONDecodeError:
            pass
    rounds.sort(key=lambda r: datetime.datetime.fromisoformat(r["started"]))
    width = max(r["lesson"]["tasks"] for r in rounds)
    rows = []
    for r in rounds:
        start = datetime.datetime.fromisoformat(r["started"]).replace(tzinfo=None)
        # What each column holds, by its name; their order and number are the table's.
        values = {"Ученик": r["pupil"]["name"], "Класс": r["pupil"]["class"], "Урок": r["lesson"]["topic"],
                  "Начало": start, "Закончено": "да" if r["finished"] else "нет", "Заданий": r["lesson"]["tasks"],
                  "Верно с первого раза": sum(1 for t in r["tasks"] if t["first_try"]),
                  "Ошибки": r["totals"]["wrong"], "Время, с": r["totals"]["seconds"]}
        row = [values[c["header"]] for c in columns["rounds"]]
        # The wrong answers on each task of the file: before the right one, or all
        # a task left unsolved had; nothing for a task never reached or never answered.
        by_number = {t["number"]: len(t["picks"]) - 1 if t["solved"] else len(t["picks"])
                     for t in r["tasks"] if t["picks"]}
        row += [by_number.get(n) for n in range(1, width + 1)]
        rows.append(row)
    header = [c["header"] for c in columns["rounds"]] + \
        [columns["per_task"]["header"] + str(n) for n in range(1, width + 1)]
    return header, rows


def assert_kinds(sheet, kinds):
    """Every cell under the header is of its column's kind (an empty one is any column's)."""
    for row in sheet.iter_rows(min_row=2):
        assert len(row) == len(kinds)
        for cell, kind in zip(row, kinds):
            if cell.value is None:
                continue
            if kind == "text":
                assert cell.data_type == "s", (cell.coordinate, cell.value)  # the «=1+1» pupil too
            elif kind == "datetime":
                assert cell.is_date, (cell.coordinate, cell.value)
            else:
                assert kind in ("count", "seconds") and cell.data_type == "n", (cell.coordinate, kind, cell.value)


def export(request, env, folder, tmp_path, name):
    out = tmp_path / name
    run = subprocess.run([request.config.getoption("program"), "--results", str(folder), "--export", str(out)],
                         capture_output=True, text=True, timeout=60, env=env)
    assert run.returncode == 0, run.stderr
    # The unreadable file is named on standard error with its reason, and hides nothing.
    assert "Обрывок_0000beef.json: " in run.stderr
    return out


def test_xlsx_cells_are_the_rounds(request, env, folder, columns, tmp_path):
    book = openpyxl.load_workbook(export(request, env, folder, tmp_path, "класс.xlsx"))
    assert book.sheetnames == ["Ученики", "Задания"]
    sheet = book["Ученики"]
    header, rows = expected_rows(folder, columns)
    got = [[c.value for c in row] for row in sheet.iter_rows()]
    assert got[0] == header
    assert got[1:] == rows
    first_task = len(columns["rounds"])
    unfinished = [row for row in got[1:] if row[header.index("Закончено")] == "нет"]
    assert len(unfinished) == 1 and unfinished[0][first_task + 3:first_task + 6] == [2, None, None]
    assert_kinds(sheet, [c["kind"] for c in columns["rounds"]] +
                 [columns["per_task"]["kind"]] * (len(header) - first_task))
    tasks = book["Задания"]
    assert [c.value for c in tasks[1]] == [c["header"] for c in columns["tasks"]]
    assert_kinds(tasks, [c["kind"] for c in columns["tasks"]])
    assert tasks.max_row - 1 == sum(len(json.loads(p.read_text(encoding="utf-8"))["tasks"])
                                    for p in folder.glob("*.json") if "Обрывок" not in p.name)


def test_csv_cells_are_the_rounds(request, env, folder, columns, tmp_path):
    raw = export(request, env, folder, tmp_path, "класс.csv").read_bytes()
    assert raw.startswith(b"\xef\xbb\xbf")
    got = list(csv.reader(raw.decode("utf-8-sig").splitlines(keepends=True), delimiter=";"))
    header, rows = expected_rows(folder, columns)
    assert got[0] == header

    def text(v):
        if v is None:
            return ""
        if isinstance(v, datetime.datetime):
            return v.strftime("%Y-%m-%d %H:%M:%S")
        if isinstance(v, float):
            return (f"{v:g}").replace(".", ",")
        if isinstance(v, str) and v[:1] in ("=", "+", "-", "@", "\t", "\r"):
            return "'" + v
        return str(v)

    assert got[1:] == [[text(v) for v in row] for row in rows]
    assert any(row[0] == "'=1+1" for row in got)
    assert any(row[0] == 'Ли; "Ан"' for row in got)


def test_no_cell_shows_a_key(request, env, folder, tmp_path):
    """The kinds and the mistakes are written by their Russian names, never by the files' keys."""
    rounds = [json.loads(p.read_text(encoding="utf-8")) for p in folder.glob("*.json") if "Обрывок" not in p.name]
    keys = {t["kind"] for r in rounds for t in r["tasks"]} | \
        {p["mistake"] for r in rounds for t in r["tasks"] for p in t["picks"]}
    keys.discard("")
    assert {"to_mixed", "to_percent", "halved_the_whole"} <= keys
    book = openpyxl.load_workbook(export(request, env, folder, tmp_path, "класс.xlsx"))
    cells = [str(c.value) for sheet in book for row in sheet.iter_rows() for c in row if c.value is not None]
    cells.append(export(request, env, folder, tmp_path, "класс.csv").read_text(encoding="utf-8-sig"))
    for key in keys:
        assert not [c for c in cells if key in c], key
    named = "\n".join(row[-1].value for row in book["Задания"].iter_rows(min_row=2) if row[-1].value)
    assert "ошибка, незнакомая этой версии программы" in named and "поменяли местами целую часть и остаток" in named


def test_round_files_keep_a_decimal_point(folder):
    # Written by the round writer itself under the fixture's locale.
    rounds = [json.loads(p.read_text(encoding="utf-8")) for p in folder.glob("*.json") if "Обрывок" not in p.name]
    seconds = [r["totals"]["seconds"] for r in rounds] + [t["seconds"] for r in rounds for t in r["tasks"]]
    assert seconds and all(isinstance(s, float) and s != int(s) for s in seconds)


def test_lesson_file_is_the_same_in_every_locale(request):
    def expanded(name):
        run = subprocess.run([request.config.getoption("program"), "--expand", "--seed", "7",
                              str(LESSONS / "generated.toml")],
                             capture_output=True, text=True, timeout=60, env=locale_env(name))
        assert run.returncode == 0, run.stderr
        return run.stdout
    texts = [expanded(name) for name in LOCALES]
    assert texts[0] == texts[1]
    assert tomllib.loads(texts[0])["task"]
