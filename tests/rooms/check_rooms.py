#!/usr/bin/env python3
"""The rooms' include graph, read from the sources: every #include of a room's
files, in quotes or in angle brackets, in every folder of the room and every
kind of source, must name a header of the same room or of a room below it, so
the rooms form no circle and nothing reaches up (the window never includes the
editor or the program's entry; the cores never include the window). Every
top-level folder is in the map: a room, or a folder outside the rooms.

The ranks are docs/architecture.md's table (rooms_table.py).

Usage: check_rooms.py [SOURCE_DIR]   (exit 1 with one line per fault)
"""
import os
import posixpath
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import rooms_table  # noqa: E402

# Every kind of file the compilers read, and configure_file's templates of them.
SOURCE_KINDS = (".h", ".hh", ".hpp", ".hxx", ".h++", ".inl", ".ipp", ".tpp", ".txx",
                ".c", ".cc", ".cpp", ".cxx", ".c++", ".m", ".mm", ".rc", ".in")
# Headers the build writes, and the room each stands for.
GENERATED = {"form_layout.h": "form"}
INCLUDE = re.compile(r'^[ \t]*#[ \t]*(?:include|include_next|import)[ \t]*(<[^>\n]+>|"[^"\n]+")', re.M)


def room_files(root, rooms):
    """Each source of a room, as a path from the root -> its room. A template
    (lesson/builtin_text.cpp.in) also stands for the file it is made into."""
    files = {}
    for room in sorted(rooms.folder):
        top = os.path.join(root, room)
        for folder, subfolders, names in os.walk(top):
            subfolders[:] = sorted(d for d in subfolders if not d.startswith("."))
            for name in sorted(names):
                if not name.endswith(SOURCE_KINDS):
                    continue
                path = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")
                files[path] = room
                if name.endswith(".in"):
                    files.setdefault(path[:-3], room)
    return files


def included_rooms(files, path, included):
    """The rooms whose header the include names, as the compiler looks: beside
    the file, then in the include folders, which are the rooms' folders (or a
    folder within one)."""
    if included.startswith("/"):
        return set()
    beside = posixpath.normpath(posixpath.join(posixpath.dirname(path), included))
    if beside in files:
        return {files[beside]}
    found = set()
    if ".." not in included.split("/"):
        found = {room for file, room in files.items() if file == included or file.endswith("/" + included)}
    for name, room in GENERATED.items():
        if included == name or included.endswith("/" + name):
            found.add(room)
    return found


def wrong_includes(root, rooms):
    files = room_files(root, rooms)
    out = []
    for path, room in sorted(files.items()):
        full = os.path.join(root, *path.split("/"))
        if not os.path.isfile(full):
            continue  # a template's output, made by the build
        with open(full, encoding="utf-8", errors="replace") as f:
            text = f.read()
        for m in INCLUDE.finditer(text):
            written = m.group(1)
            line = text.count("\n", 0, m.start()) + 1
            where = included_rooms(files, path, written[1:-1])
            if room in where or not where:
                continue  # its own, or a header from outside the rooms (the system's, Qt's, toml++)
            if len(where) > 1:
                out.append(f"{path}:{line}: #include {written} is a header of several rooms: "
                           + ", ".join(f"{r}/" for r in sorted(where)))
                continue
            target = where.pop()
            if rooms.rank[target] >= rooms.rank[room]:
                out.append(f"{path}:{line}: #include {written} is {target}/'s (rank "
                           f"{rooms_table.show(rooms.rank[target])}), not below {room}/ (rank "
                           f"{rooms_table.show(rooms.rank[room])})")
    return out


def unmapped_folders(root, rooms):
    out = []
    for room in sorted(rooms.folder):
        if not os.path.isdir(os.path.join(root, room)):
            out.append(f"{room}/: a room of {rooms_table.DOC}'s table, but no such folder")
    for name in sorted(os.listdir(root)):
        if name.startswith(".") or not os.path.isdir(os.path.join(root, name)):
            continue
        if name not in rooms.folder and name not in rooms.outside:
            out.append(f"{name}/: a top-level folder missing from {rooms_table.DOC}: "
                       "give it a row in the rooms' table (with its rank), or in the folders outside the rooms")
    for room in sorted(GENERATED.values()):
        if room not in rooms.rank:
            out.append(f"{room}: the room of a generated header, missing from {rooms_table.DOC}'s table")
    return out


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    try:
        rooms = rooms_table.read(root)
    except rooms_table.TableError as e:
        print(e)
        return 1
    faults = unmapped_folders(root, rooms)
    if all(room in rooms.rank for room in GENERATED.values()):
        faults += wrong_includes(root, rooms)
    for line in faults:
        print(line)
    if not faults:
        print(f"{len(rooms.rank)} rooms, every include downwards, every top-level folder in the map")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
