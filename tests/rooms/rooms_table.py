"""The rooms' map, read from its one home: the tables of docs/architecture.md.

Both checks (check_rooms.py on the includes, check_links.py on the CMake
targets) read it from here, so the ranks a reader sees are the ranks that are
checked. Two tables are read:

  | room | rank | Qt Widgets | what it holds |     every room, top first
  | folder | what it holds |                       the top-level folders that are no room

A room written `name/` is a folder; one written without the slash (form) has
no folder: it stands for headers the build generates. The Qt Widgets cell
names the room's targets that may link Qt Widgets, each in backticks, or is
"—": every other target of the room is a core, which knows no window.
"""
import os
import re

DOC = os.path.join("docs", "architecture.md")
ROOMS_HEADER = ["room", "rank", "Qt Widgets", "what it holds"]
OUTSIDE_HEADER = ["folder", "what it holds"]
NONE = {"", "—", "-", "–"}


class TableError(Exception):
    """The doc's tables cannot be read; the message names the line."""


class Rooms:
    def __init__(self):
        self.rank = {}  # room -> its rank
        self.folder = set()  # the rooms that are folders
        self.widgets = {}  # room -> the targets that may link Qt Widgets
        self.outside = set()  # top-level folders that are no room

    def is_core(self, room, target):
        return target not in self.widgets.get(room, set())


def _cells(line):
    return [cell.strip() for cell in line.strip().strip("|").split("|")]


def _tables(lines):
    """(line number of the header, header cells, [(line number, cells)]) for each table."""
    tables = []
    i = 0
    while i < len(lines):
        if lines[i].lstrip().startswith("|") and i + 1 < len(lines) and re.match(r"^\s*\|[\s:|-]+\|\s*$", lines[i + 1]):
            header = _cells(lines[i])
            rows = []
            j = i + 2
            while j < len(lines) and lines[j].lstrip().startswith("|"):
                rows.append((j + 1, _cells(lines[j])))
                j += 1
            tables.append((i + 1, header, rows))
            i = j
        else:
            i += 1
    return tables


def _one_table(tables, header):
    found = [t for t in tables if t[1] == header]
    if len(found) != 1:
        raise TableError(f"{DOC}: {'no' if not found else 'more than one'} table headed "
                         f"| {' | '.join(header)} |")
    return found[0]


def _name(cell, where):
    m = re.fullmatch(r"`([^`]+)`|([A-Za-z_][\w-]*)", cell)
    if not m:
        raise TableError(f"{where}: \"{cell}\" is no room's name (`name/` for a folder, or a bare name)")
    return m.group(1) or m.group(2)


def parse(text):
    lines = text.splitlines()
    tables = _tables(lines)
    rooms = Rooms()
    _, _, rows = _one_table(tables, ROOMS_HEADER)
    for number, cells in rows:
        where = f"{DOC}:{number}"
        if len(cells) != len(ROOMS_HEADER):
            raise TableError(f"{where}: {len(cells)} cells, not {len(ROOMS_HEADER)}")
        name = _name(cells[0], where)
        room = name.rstrip("/")
        if room in rooms.rank:
            raise TableError(f"{where}: {room} is in the table twice")
        try:
            rooms.rank[room] = float(cells[1])
        except ValueError:
            raise TableError(f"{where}: the rank of {room} is \"{cells[1]}\", not a number") from None
        if name.endswith("/"):
            rooms.folder.add(room)
        if cells[2] in NONE:
            rooms.widgets[room] = set()
        else:
            targets = re.findall(r"`([^`]+)`", cells[2])
            if not targets or re.sub(r"`[^`]+`|[,\s]", "", cells[2]):
                raise TableError(f"{where}: the Qt Widgets cell of {room} is \"{cells[2]}\": "
                                 "targets in backticks, with commas between, or —")
            rooms.widgets[room] = set(targets)
    _, _, rows = _one_table(tables, OUTSIDE_HEADER)
    for number, cells in rows:
        where = f"{DOC}:{number}"
        name = _name(cells[0], where)
        if not name.endswith("/"):
            raise TableError(f"{where}: \"{cells[0]}\" is no folder (write `name/`)")
        folder = name.rstrip("/")
        if folder in rooms.rank:
            raise TableError(f"{where}: {folder}/ is both a room and outside the rooms")
        rooms.outside.add(folder)
    return rooms


def read(root):
    path = os.path.join(root, DOC)
    try:
        with open(path, encoding="utf-8") as f:
            return parse(f.read())
    except OSError as e:
        raise TableError(f"{DOC}: cannot be read: {e.strerror}") from None


def show(rank):
    return f"{rank:g}"
