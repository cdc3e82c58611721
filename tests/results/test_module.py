"""The teacher's results window is a module the program loads only when asked:
the drill's own start-ups load none of its libraries, and a program whose
module is missing or broken says so plainly and exits 1, never crashes."""
import pathlib
import shutil
import subprocess
import sys

import pytest

# What only the results window and its export use.
RESULTS_ONLY = ("libQt6Charts", "libQt6PrintSupport", "libQt6OpenGL", "libxlsxwriter", "libminizip", "libcrypto")


def program(request):
    return pathlib.Path(request.config.getoption("program"))


def test_drill_loads_none_of_the_results_libraries(request):
    if not sys.platform.startswith("linux") or not shutil.which("ldd"):
        pytest.skip("ldd is Linux's")
    listed = subprocess.run(["ldd", str(program(request))], capture_output=True, text=True, check=True).stdout
    assert not [lib for lib in RESULTS_ONLY if lib in listed], listed
    # The module beside it does link them.
    module = program(request).parent / "fraction-drill-results.so"
    assert "libQt6Charts" in subprocess.run(["ldd", str(module)], capture_output=True, text=True).stdout


@pytest.mark.parametrize("module, said", [
    (None, "не найден модуль окна результатов: нет ни "),
    (b"not a library", "не загружается"),
    ("libz", "не модуль окна результатов этой программы"),
])
def test_missing_or_foreign_module_is_named(request, tmp_path, module, said):
    if not sys.platform.startswith("linux"):
        pytest.skip("the module's Linux name")
    alone = tmp_path / "bin"
    alone.mkdir()
    exe = shutil.copy(program(request), alone)
    target = alone / "fraction-drill-results.so"
    if isinstance(module, bytes):
        target.write_bytes(module)
    elif module:
        found = [p for p in pathlib.Path("/lib/x86_64-linux-gnu").glob(module + ".so.*") if p.is_file()]
        if not found:
            pytest.skip(f"no {module} to stand for a foreign library")
        shutil.copy(found[0], target)
    folder = tmp_path / "results"
    folder.mkdir()
    out = tmp_path / "class.csv"
    run = subprocess.run([exe, "--results", str(folder), "--export", str(out)],
                         capture_output=True, text=True, timeout=60)
    assert run.returncode == 1, run.stderr
    told = [line for line in run.stderr.splitlines() if line.startswith("fraction-drill: ")]
    assert len(told) == 1, run.stderr
    assert said in told[0] and "fraction-drill-results.so" in told[0], run.stderr
    assert told[0].endswith("Установите программу заново."), run.stderr
    assert not out.exists()
