"""What the program itself tells the teacher of the results folder and of the
table's name: --check warns of a results folder this computer does not see or
cannot write, at its key, and still exits 0 (it may be a share only the pupils'
computers reach); --results ПАПКА --export ФАЙЛ writes only .xlsx and .csv,
and refuses any other name with status 2, writing nothing."""
import os
import subprocess

import pytest

LESSON = ('topic = "Дроби"\n'
          'results_folder = "{folder}"\n'
          '\n'
          '[[task]]\n'
          'question = "Какая дробь больше?"\n'
          'options = ["{{1/2}}", "{{1/3}}"]\n'
          'answer = 1\n')


def run(request, *args, cwd=None):
    return subprocess.run([request.config.getoption("program"), *args], cwd=cwd, stdin=subprocess.DEVNULL,
                          capture_output=True, text=True, timeout=60)


def warnings(run):
    return [line for line in run.stderr.splitlines() if "предупреждение" in line]


def check(request, lesson_folder, folder, *args):
    (lesson_folder / "урок.toml").write_text(LESSON.format(folder=folder), encoding="utf-8")
    done = run(request, "--check", *args, "урок.toml", cwd=lesson_folder)
    assert "урок.toml: ошибок нет, заданий: 1" in done.stdout, done.stdout + done.stderr
    assert done.returncode == 0, done.stderr  # a warning is no error
    return done


def unwritable(folder):
    """Makes `folder` one this user cannot create files in, and gives back what
    undoes it: a read-only tmpfs where the machine lets the test mount one
    (which holds for root too), else a folder without write rights (which root
    passes by). Skips where neither bites."""
    if subprocess.run(["mount", "-t", "tmpfs", "-o", "ro,size=16k", "tmpfs", str(folder)],
                      capture_output=True).returncode == 0:
        return lambda: subprocess.run(["umount", str(folder)], check=True)
    folder.chmod(0o555)
    if os.access(folder, os.W_OK):
        folder.chmod(0o755)
        pytest.skip("as root, with no tmpfs to mount, a folder without write rights is written all the same")
    return lambda: folder.chmod(0o755)


@pytest.mark.parametrize("made, said", [
    ("nothing", "папки результатов «{path}» с этого компьютера не видно; создайте её до урока, "
                "иначе раунды учеников останутся на их компьютерах"),
    ("file", "на месте папки результатов «{path}» — файл, а не папка; назовите папку, "
             "иначе раунды учеников останутся на их компьютерах"),
    ("folder", None),
], ids=["missing", "a-file", "there"])
def test_check_warns_of_a_folder_this_computer_does_not_see(request, tmp_path, made, said):
    path = tmp_path / "итоги" / "5 Б"
    if made == "folder":
        path.mkdir(parents=True)
    elif made == "file":
        path.parent.mkdir()
        path.write_text("не папка", encoding="utf-8")
    # Relative, as most lessons name it: taken from the lesson file's folder, and told at its key.
    done = check(request, tmp_path, "итоги/5 Б")
    if said is None:
        assert warnings(done) == [], done.stderr
    else:
        assert warnings(done) == ["урок.toml:2:1: предупреждение: " + said.format(path=path)], done.stderr


def test_check_warns_of_the_option_s_folder_as_the_program_s(request, tmp_path):
    (tmp_path / "итоги").mkdir()  # the lesson's own is there: the option's counts
    elsewhere = tmp_path / "другая"
    done = check(request, tmp_path, "итоги", "--results-folder", str(elsewhere))
    assert warnings(done) == [f"fraction-drill: предупреждение: папки результатов «{elsewhere}» с этого "
                              "компьютера не видно; создайте её до урока, иначе раунды учеников останутся на их "
                              "компьютерах"], done.stderr


def test_check_warns_of_a_folder_it_cannot_write(request, tmp_path):
    folder = tmp_path / "итоги"
    folder.mkdir()
    undo = unwritable(folder)
    try:
        done = check(request, tmp_path, "итоги")
    finally:
        undo()
    assert warnings(done) == [f"урок.toml:2:1: предупреждение: в папку результатов «{folder}» с этого компьютера "
                              "записать нельзя; разрешите ученикам запись в неё до урока, иначе раунды останутся "
                              "на их компьютерах"], done.stderr


@pytest.fixture(scope="module")
def rounds(request, tmp_path_factory):
    folder = tmp_path_factory.mktemp("результаты")
    subprocess.run([request.config.getoption("make_results"), str(folder), "3"], check=True)
    return folder


@pytest.mark.parametrize("name", ["класс.ods", "класс", "класс.xlsx.bak"], ids=["ods", "no-ending", "bak"])
def test_export_refuses_a_table_of_another_kind(request, rounds, tmp_path, name):
    out = tmp_path / "таблицы"
    out.mkdir()
    done = run(request, "--results", str(rounds), "--export", str(out / name))
    assert done.returncode == 2, done.stderr
    told = [line for line in done.stderr.splitlines() if line.startswith("fraction-drill")]  # not Qt's own
    assert len(told) == 1 and told[0].startswith(f"fraction-drill: «{out / name}»: "), done.stderr
    assert ".xlsx" in told[0] and ".csv" in told[0], done.stderr
    assert list(out.iterdir()) == []


@pytest.mark.parametrize("name", ["КЛАСС.XLSX", "класс.Csv"], ids=["XLSX", "Csv"])
def test_export_takes_either_ending_in_any_case(request, rounds, tmp_path, name):
    done = run(request, "--results", str(rounds), "--export", str(tmp_path / name))
    assert done.returncode == 0, done.stderr
    start = (tmp_path / name).read_bytes()[:3]
    assert start == (b"PK\x03" if name.lower().endswith(".xlsx") else b"\xef\xbb\xbf")  # a zip, or a CSV's BOM
