"""The lessons the guides show, read by the program itself: every ```toml block
of README.md and docs/*.md passes `fraction-drill --check`, or, marked as a
lesson with mistakes, fails it with exactly the messages the guide prints after
it; and the lesson shown as a file of the repository is that file.

A block says what it is by an HTML comment on the line before it (a reader of
the rendered page never sees it):

  (none)                      a whole lesson, in which --check finds no problem
  <!-- check: task -->        the fields of one task, checked inside a lesson
  <!-- check: head -->        the lines above the first [[task]], checked with a task after them
  <!-- check: error -->       a lesson with mistakes: --check exits 1 and prints exactly the
                              lines of the next code block (the file's name taken from them)
  <!-- check: file PATH -->   a whole lesson that is the file PATH (its opening comments left out)
"""
import os
import pathlib
import re
import subprocess

import pytest

REPO = pathlib.Path(__file__).resolve().parents[2]
GUIDES = [REPO / "README.md"] + sorted((REPO / "docs").glob("*.md"))
FENCE = re.compile(r"^(\s*)```\s*(\S*)\s*$")
MARKER = re.compile(r"^\s*<!--\s*check:\s*(.*?)\s*-->\s*$")
# What a lesson around a part of one adds.
TOPIC = 'topic = "Проба"\n'
TASK = '\n[[task]]\nquestion = "Какая дробь больше?"\noptions = ["{1/2}", "{1/3}"]\nanswer = 1\n'


class Block:
    def __init__(self, guide, line, language, text, marker, following):
        self.guide, self.line, self.language, self.text = guide, line, language, text
        self.marker = marker        # the marker's words, None without one
        self.following = following  # the next code block's text, or None

    @property
    def where(self):
        return f"{self.guide.relative_to(REPO)}:{self.line}"


def code_blocks(guide):
    """Every fenced block of a guide, with the marker above it."""
    lines = guide.read_text(encoding="utf-8").splitlines()
    blocks = []
    i = 0
    while i < len(lines):
        fence = FENCE.match(lines[i])
        if not fence:
            i += 1
            continue
        indent, language = fence.group(1), fence.group(2)
        start = i
        body = []
        i += 1
        while i < len(lines) and lines[i].strip() != "```":
            body.append(lines[i][len(indent):] if lines[i].startswith(indent) else lines[i].lstrip())
            i += 1
        assert i < len(lines), f"{guide.relative_to(REPO)}:{start + 1}: a code block that is never closed"
        i += 1
        above = start - 1
        while above >= 0 and not lines[above].strip():
            above -= 1
        marker = MARKER.match(lines[above]) if above >= 0 else None
        if marker is None and above >= 0 and "<!-- check" in lines[above]:
            raise AssertionError(f"{guide.relative_to(REPO)}:{above + 1}: a marker that is not <!-- check: … -->")
        blocks.append(Block(guide, start + 1, language, "\n".join(body) + "\n",
                            marker.group(1) if marker else None, None))
    for block, after in zip(blocks, blocks[1:]):
        block.following = after.text
    return blocks


LESSONS = [b for guide in GUIDES for b in code_blocks(guide) if b.language == "toml"]


def check(program, folder, name, text):
    """fraction-drill --check on `text` written as `name` in `folder`, run from there."""
    (folder / name).write_text(text, encoding="utf-8")
    runtime = folder / "runtime"
    runtime.mkdir(mode=0o700, exist_ok=True)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=str(runtime), LC_ALL="C.UTF-8")
    return subprocess.run([program, "--check", name], cwd=folder, env=env, capture_output=True, text=True,
                          timeout=60)


def assert_no_problem(run, block):
    assert run.returncode == 0, f"{block.where}: --check found problems:\n{run.stderr}"


def opening_comments_left_out(text):
    lines = text.splitlines(keepends=True)
    while lines and (not lines[0].strip() or lines[0].lstrip().startswith("#")):
        lines.pop(0)
    return "".join(lines)


def test_the_guides_show_lessons():
    # The examples this test keeps true must not vanish from under it, the
    # lesson of lessons/generated.toml above all.
    assert any(b.guide.name == "lessons.md" for b in LESSONS)
    assert any(b.marker == "file lessons/generated.toml" for b in LESSONS), \
        "docs/lessons.md no longer shows lessons/generated.toml"
    assert any(b.marker == "error" for b in LESSONS)


def mistake_rows():
    """(name, hint) of every mistake, as generate/generate.h has them: each row's
    fields, a string split over lines ("a" "b") joined as C++ joins it."""
    source = (REPO / "generate" / "generate.h").read_text(encoding="utf-8")
    rows = []
    for body in re.findall(r"inline constexpr Row \w+\{(.*?)\};", source, re.S):
        fields, text = [], ""
        for m in re.finditer(r'"((?:[^"\\]|\\.)*)"|(,)', body):
            if m.group(2):
                fields.append(text)
                text = ""
            else:
                text += m.group(1)
        fields.append(text)
        rows.append((fields[1], fields[2]))
    return rows


def test_the_guide_lists_every_mistakes_hint():
    guide = (REPO / "docs" / "lessons.md").read_text(encoding="utf-8")
    rows = mistake_rows()
    assert len(rows) > 20, "generate.h's rows not found"
    for name, hint in rows:
        assert f"| {name} | {hint} |" in guide, f"docs/lessons.md lists no row «{name}» with its hint «{hint}»"


@pytest.mark.parametrize("block", LESSONS, ids=[b.where for b in LESSONS])
def test_lesson_example(request, tmp_path, block):
    program = request.config.getoption("program")
    kind, _, rest = (block.marker or "").partition(" ")
    if kind == "":
        assert_no_problem(check(program, tmp_path, "урок.toml", block.text), block)
    elif kind == "task" and not rest:
        assert_no_problem(check(program, tmp_path, "урок.toml", TOPIC + "\n[[task]]\n" + block.text), block)
    elif kind == "head" and not rest:
        assert_no_problem(check(program, tmp_path, "урок.toml", block.text + TASK), block)
    elif kind == "file" and rest:
        path = REPO / rest
        assert path.is_file(), f"{block.where}: no file {rest}"
        file_text = path.read_text(encoding="utf-8")
        assert block.text == opening_comments_left_out(file_text), \
            f"{block.where}: the lesson shown is not {rest}"
        assert_no_problem(check(program, tmp_path, path.name, file_text), block)
    elif kind == "error" and not rest:
        assert block.following, f"{block.where}: a lesson with mistakes, but no messages shown after it"
        shown = block.following.splitlines()
        name = shown[0].split(":", 1)[0]
        run = check(program, tmp_path, name, block.text)
        assert run.returncode == 1, f"{block.where}: --check exited {run.returncode}:\n{run.stderr}"
        assert run.stderr.splitlines() == shown, f"{block.where}: --check printed otherwise"
        assert not run.stdout
    else:
        pytest.fail(f"{block.where}: unknown marker «{block.marker}»")
