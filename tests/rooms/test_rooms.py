"""The rooms' two checks, each shown a small tree of rooms with one fault
planted, and seen to fail naming its file or target; the tree without it
passes. The link check is also shown the program's own tree with the Qt
Widgets of fd_platform made public again, the fault it was written for.

Run by ctest (fd_rooms_checks); by hand: python3 tests/rooms/test_rooms.py.
FD_ROOMS_CMAKE and FD_ROOMS_GENERATOR name the cmake and generator to
configure with, FD_ROOMS_SOURCE the program's tree.
"""
import os
import shutil
import subprocess
import sys
import textwrap

if __name__ == "__main__":
    try:
        import pytest
    except ImportError:
        print("SKIPPED: no pytest in this Python")
        sys.exit(77)
    sys.exit(pytest.main(["-q", "-p", "no:cacheprovider", os.path.abspath(__file__), *sys.argv[1:]]))

import pytest  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.environ.get("FD_ROOMS_SOURCE", os.path.join(HERE, "..", ".."))
CMAKE = os.environ.get("FD_ROOMS_CMAKE", "cmake")
GENERATOR = os.environ.get("FD_ROOMS_GENERATOR")

DOC = """\
# How the program is built

| room | rank | Qt Widgets | what it holds |
| --- | --- | --- | --- |
| `results/` | 4 | `fd_results` | the teacher's window, over its core |
| `app/` | 3 | `fd_app` | the window |
| form | 2.5 | — | the form's generated header |
| `platform/` | 2 | `fd_platform_widgets` | the system, and what is done to a window |
| `drill/` | 0 | — | the drill |
| `text/` | 0 | — | the text |

| folder | what it holds |
| --- | --- |
| `tests/` | the tests |
| `build/` | the build folders |
| `docs/` | this page |
"""

SOURCES = {
    "text/utf8.h": "#pragma once\n",
    "text/utf8.cpp": '#include "utf8.h"\n',
    "drill/task.h": "#pragma once\n#include <string>\n",
    "drill/drill.cpp": '#include "task.h"\n#include <drill/task.h>\n#include <vector>\n',
    "platform/stamp.h": "#pragma once\n#include <QString>\n",
    "platform/stamp.cpp": '#include "stamp.h"\n',
    "platform/keep_above.cpp": "#include <QWidget>\nvoid keepAbove(QWidget*) {}\n",
    "app/window.h": '#pragma once\n#include "task.h"\n#include <QWidget>\n',
    "app/window.cpp": ('#include "window.h"\n#include <drill/task.h>\n#include <stamp.h>\n'
                       '#include "form_layout.h"\n#include <toml++/toml.h>\n'),
    "app/parts/panel.h": "#pragma once\n",
    "results/core.cpp": '#include "stamp.h"\n#include "task.h"\n',
    "results/window.cpp": '#include "window.h"\n#include <QWidget>\n',
    "text/util.h": "#pragma once\n",
    "drill/util.h": "#pragma once\n",
    "tests/test_window.cpp": '#include "window.h"\nint main() {}\n',
    ".ci/run.cpp": '#include "window.h"\n',
}

CMAKELISTS = {
    "CMakeLists.txt": """\
        cmake_minimum_required(VERSION 3.25)
        project(rooms_fixture LANGUAGES CXX)
        find_package(Qt6 REQUIRED COMPONENTS Core Widgets)
        # The form's header, generated: an interface library, as the program's fd_form.
        file(WRITE ${PROJECT_BINARY_DIR}/form/form_layout.h "#pragma once\\n")
        add_library(fd_form INTERFACE)
        target_include_directories(fd_form INTERFACE ${PROJECT_BINARY_DIR}/form)
        foreach(room IN ITEMS text drill platform app results tests)
          add_subdirectory(${room})
        endforeach()
        """,
    "text/CMakeLists.txt": """\
        add_library(fd_text STATIC utf8.cpp)
        target_include_directories(fd_text PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
        """,
    "drill/CMakeLists.txt": """\
        add_library(fd_drill STATIC drill.cpp)
        target_include_directories(fd_drill PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
        """,
    "platform/CMakeLists.txt": """\
        add_library(fd_platform STATIC stamp.cpp)
        target_include_directories(fd_platform PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
        target_link_libraries(fd_platform PUBLIC Qt6::Core)
        add_library(fd_platform_widgets STATIC keep_above.cpp)
        target_link_libraries(fd_platform_widgets PRIVATE Qt6::Widgets)
        """,
    "app/CMakeLists.txt": """\
        add_library(fd_app STATIC window.cpp)
        target_include_directories(fd_app PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
        target_link_libraries(fd_app PUBLIC Qt6::Widgets fd_drill fd_platform fd_form PRIVATE fd_platform_widgets)
        """,
    "results/CMakeLists.txt": """\
        add_library(fd_results_core STATIC core.cpp)
        target_link_libraries(fd_results_core PUBLIC fd_platform fd_drill)
        add_library(fd_results STATIC window.cpp)
        target_link_libraries(fd_results PUBLIC fd_results_core fd_app Qt6::Widgets)
        """,
    "tests/CMakeLists.txt": """\
        add_executable(test_window test_window.cpp)
        target_link_libraries(test_window PRIVATE fd_results)
        """,
}


def write(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(textwrap.dedent(text))


def append(root, path, text):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "a", encoding="utf-8") as f:
        f.write(text)


@pytest.fixture
def tree(tmp_path):
    root = str(tmp_path / "tree")
    write(root, {"docs/architecture.md": DOC, **SOURCES, **CMAKELISTS})
    return root


def run(script, *args):
    done = subprocess.run([sys.executable, os.path.join(HERE, script), *args],
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=240)
    return done.returncode, done.stdout


def cmake_args():
    return ["--cmake", CMAKE, "--"] + (["-G", GENERATOR] if GENERATOR else [])


# ---- the includes -------------------------------------------------------------

def test_includes_of_the_clean_tree_pass(tree):
    code, out = run("check_rooms.py", tree)
    assert code == 0, out


# (the file planted, what it holds, what the check must say)
PLANTED_INCLUDES = [
    ("quoted", "drill/drill.cpp", '#include "window.h"\n', 'drill/drill.cpp:4: #include "window.h" is app/\'s'),
    ("angle with its room", "drill/drill.cpp", "#include <app/window.h>\n",
     "drill/drill.cpp:4: #include <app/window.h> is app/'s (rank 3), not below drill/ (rank 0)"),
    ("angle, the bare name", "drill/drill.cpp", "#  include <window.h>\n", "drill/drill.cpp:4: #include <window.h> is app/'s"),
    ("relative path", "drill/drill.cpp", '#include "../app/window.h"\n', 'drill/drill.cpp:4: #include "../app/window.h" is app/\'s'),
    ("in a subfolder", "drill/detail/inner.cpp", '#include "window.h"\n', 'drill/detail/inner.cpp:1: #include "window.h" is app/\'s'),
    ("of a header in a subfolder", "drill/drill.cpp", "#include <parts/panel.h>\n",
     "drill/drill.cpp:4: #include <parts/panel.h> is app/'s"),
    ("in a .hpp", "drill/board.hpp", '#pragma once\n#include "window.h"\n', 'drill/board.hpp:2: #include "window.h" is app/\'s'),
    ("in a .hh", "drill/board.hh", '#include "stamp.h"\n', 'drill/board.hh:1: #include "stamp.h" is platform/\'s'),
    ("in a .hxx", "drill/board.hxx", '#include "stamp.h"\n', 'drill/board.hxx:1: #include "stamp.h" is platform/\'s'),
    ("in a .cc", "drill/board.cc", '#include "stamp.h"\n', 'drill/board.cc:1: #include "stamp.h" is platform/\'s'),
    ("in a .cxx", "drill/board.cxx", '#include "stamp.h"\n', 'drill/board.cxx:1: #include "stamp.h" is platform/\'s'),
    ("in a template", "drill/version.h.in", '#include "stamp.h"\n', 'drill/version.h.in:1: #include "stamp.h" is platform/\'s'),
    ("of a template's header", "drill/drill.cpp", '#include "made.h"\n', 'drill/drill.cpp:4: #include "made.h" is app/\'s'),
    ("the generated form", "platform/stamp.cpp", '#include "form_layout.h"\n',
     'platform/stamp.cpp:2: #include "form_layout.h" is form/\'s (rank 2.5), not below platform/ (rank 2)'),
    ("across, at one rank", "text/utf8.cpp", "#include <task.h>\n", "text/utf8.cpp:2: #include <task.h> is drill/'s (rank 0), not below text/ (rank 0)"),
    ("a name two rooms hold", "platform/stamp.cpp", '#include "util.h"\n',
     'platform/stamp.cpp:2: #include "util.h" is a header of several rooms: drill/, text/'),
]


@pytest.mark.parametrize("path,text,said", [c[1:] for c in PLANTED_INCLUDES], ids=[c[0] for c in PLANTED_INCLUDES])
def test_an_upward_include_fails_naming_its_file(tree, path, text, said):
    append(tree, "app/made.h.in", "#pragma once\n")
    code, out = run("check_rooms.py", tree)
    assert code == 0, out
    append(tree, path, text)
    code, out = run("check_rooms.py", tree)
    assert code == 1
    assert said in out, out


@pytest.mark.parametrize("plant,said", [
    ("widgets/panel.cpp", "widgets/: a top-level folder missing from docs/architecture.md"),
    ("widgets/", "widgets/: a top-level folder missing from docs/architecture.md"),
], ids=["with a source", "empty"])
def test_a_folder_missing_from_the_table_fails(tree, plant, said):
    os.makedirs(os.path.join(tree, os.path.dirname(plant)), exist_ok=True)
    if not plant.endswith("/"):
        append(tree, plant, '#include "task.h"\n')
    code, out = run("check_rooms.py", tree)
    assert code == 1
    assert said in out, out


@pytest.mark.parametrize("old,new,said", [
    ("| `text/` | 0 |", "| `words/` | 0 |", "words/: a room of docs/architecture.md's table, but no such folder"),
    ("| form | 2.5 |", "| `shapes/` | 2.5 |", "form: the room of a generated header, missing from docs/architecture.md's table"),
    ("| `drill/` | 0 |", "| `drill/` | low |", 'docs/architecture.md:9: the rank of drill is "low", not a number'),
    ("| `app/` | 3 | `fd_app` |", "| `app/` | 3 | fd_app |", "docs/architecture.md:6: the Qt Widgets cell of app is"),
    ("| `drill/` | 0 |", "| `app/` | 0 |", "docs/architecture.md:9: app is in the table twice"),
    ("| `build/` |", "| `drill/` |", "docs/architecture.md:15: drill/ is both a room and outside the rooms"),
    ("| room | rank |", "| room | level |", "docs/architecture.md: no table headed | room | rank | Qt Widgets | what it holds |"),
], ids=["a room without its folder", "the generated room missing", "a rank not a number", "a target without backticks",
        "a room twice", "a room outside too", "no table"])
def test_a_wrong_table_fails_naming_its_line(tree, old, new, said):
    path = os.path.join(tree, "docs", "architecture.md")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    assert old in text
    with open(path, "w", encoding="utf-8") as f:
        f.write(text.replace(old, new, 1))
    code, out = run("check_rooms.py", tree)
    assert code == 1
    assert said in out, out
    if said.startswith("docs/architecture.md"):
        # The links' check reads the same table, and stops at the same line.
        code, out = run("check_links.py", tree, "--build", tree)
        assert code == 1
        assert said in out, out


# ---- the links ----------------------------------------------------------------

def test_links_of_the_clean_tree_pass(tree):
    code, out = run("check_links.py", tree, *cmake_args())
    assert code == 0, out
    assert "every link downwards, no core links Qt Widgets" in out


# (the CMakeLists.txt planted, the lines added, what the check must say)
PLANTED_LINKS = [
    ("a core linking Qt Widgets", "drill/CMakeLists.txt", "target_link_libraries(fd_drill PRIVATE Qt6::Widgets)\n",
     ["drill/CMakeLists.txt:3: fd_drill of drill/ is a core (not a Qt Widgets target in docs/architecture.md), "
      "but links Qt Widgets"]),
    ("a core linking a window target of its room", "platform/CMakeLists.txt",
     "target_link_libraries(fd_platform PRIVATE fd_platform_widgets)\n",
     ["platform/CMakeLists.txt:6: fd_platform of platform/ is a core (not a Qt Widgets target in "
      "docs/architecture.md), but links Qt Widgets through fd_platform_widgets"]),
    ("Qt Widgets public below a core", "platform/CMakeLists.txt", "target_link_libraries(fd_platform PUBLIC Qt6::Widgets)\n",
     ["platform/CMakeLists.txt:6: fd_platform of platform/ is a core", "results/CMakeLists.txt:2: fd_results_core of "
      "results/ is a core (not a Qt Widgets target in docs/architecture.md), but links Qt Widgets through fd_platform"]),
    ("an upward link", "text/CMakeLists.txt", "target_link_libraries(fd_text PRIVATE fd_app)\n",
     ["text/CMakeLists.txt:3: fd_text of text/ (rank 0) links fd_app of app/ (rank 3), not below text/",
      "text/CMakeLists.txt:3: fd_text of text/ is a core (not a Qt Widgets target in docs/architecture.md), "
      "but links Qt Widgets through fd_app"]),
    # CMake leaves a circle of static libraries' links without their lines.
    ("an upward link making a circle", "drill/CMakeLists.txt", "target_link_libraries(fd_drill PRIVATE fd_app)\n",
     ["drill/CMakeLists.txt: fd_drill of drill/ (rank 0) links fd_app of app/ (rank 3), not below drill/"]),
    ("an upward link, private to a target below", "platform/CMakeLists.txt",
     "target_link_libraries(fd_platform_widgets PRIVATE fd_results_core)\n",
     ["platform/CMakeLists.txt:6: fd_platform_widgets of platform/ (rank 2) links fd_results_core of results/ (rank 4)"]),
    ("a link across, at one rank", "text/CMakeLists.txt", "target_link_libraries(fd_text PUBLIC fd_drill)\n",
     ["text/CMakeLists.txt:3: fd_text of text/ (rank 0) links fd_drill of drill/ (rank 0), not below text/"]),
    ("an upward interface library", "platform/CMakeLists.txt", "target_link_libraries(fd_platform PRIVATE fd_form)\n",
     ["platform/CMakeLists.txt:6: fd_platform of platform/ (rank 2) has form/ (rank 2.5) in its include path"]),
    ("a link to a folder outside the rooms", "tests/CMakeLists.txt",
     "add_library(test_fixture STATIC test_window.cpp)\ntarget_link_libraries(fd_drill PRIVATE test_fixture)\n",
     ["fd_drill of drill/ (rank 0) links test_fixture of tests/, which is no room, not below drill/"]),
]


@pytest.mark.parametrize("path,text,said", [c[1:] for c in PLANTED_LINKS], ids=[c[0] for c in PLANTED_LINKS])
def test_a_wrong_link_fails_naming_its_target(tree, path, text, said):
    append(tree, path, text)
    code, out = run("check_links.py", tree, *cmake_args())
    assert code == 1, out
    for line in said:
        assert line in out, out


def test_a_window_target_the_build_lacks_fails(tree):
    path = os.path.join(tree, "docs", "architecture.md")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    with open(path, "w", encoding="utf-8") as f:
        f.write(text.replace("`fd_results` |", "`fd_results`, `fd_results_charts` |"))
    code, out = run("check_links.py", tree, *cmake_args())
    assert code == 1
    assert "docs/architecture.md: fd_results_charts, named as a Qt Widgets target of results/, is no target of the build" in out


def test_a_tree_that_does_not_configure_fails(tree):
    append(tree, "drill/CMakeLists.txt", "target_link_libraries(fd_drill PRIVATE fd_no_such_target\n")
    code, out = run("check_links.py", tree, *cmake_args())
    assert code == 1
    assert "configuring" in out and "failed" in out, out


def copy_of_the_program(tmp_path):
    copy = str(tmp_path / "program")
    shutil.copytree(SOURCE, copy, ignore=lambda folder, names: [
        n for n in names if n.startswith(".") or (os.path.samefile(folder, SOURCE) and n == "build")])
    return copy


def test_the_programs_platform_with_public_widgets_fails(tmp_path):
    copy = copy_of_the_program(tmp_path)
    append(copy, "platform/CMakeLists.txt", "target_link_libraries(fd_platform PUBLIC Qt6::Widgets)\n")
    code, out = run("check_links.py", copy, *cmake_args(), "-DFD_BUILD_TESTS=OFF", "-DFD_BUILD_TOOLS=OFF")
    assert code == 1, out
    assert "fd_round of round/ is a core (not a Qt Widgets target in docs/architecture.md), " \
           "but links Qt Widgets through fd_platform" in out
