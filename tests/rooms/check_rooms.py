#!/usr/bin/env python3
"""The rooms' include graph, read from the sources: every #include "..." of a
room's files must name a header of the same room or of a room below it, so the
rooms form no circle and nothing reaches up (the window never includes the
editor or the program's entry; the cores never include the window).

Usage: check_rooms.py SOURCE_DIR   (exit 1 with one line per wrong include)
"""
import os
import re
import sys

# Each room with the rank it stands at: a room may include its own headers and
# those of rooms of a lower rank, never of its own rank or above.
RANKS = {
    "random": -1,  # the one source of chance, below the drill and the generator that both draw from it
    "text": 0, "drill": 0, "stopwatch": 0, "assets": 0,
    "words": 1, "typeset": 1,
    "generate": 1.5,
    "lesson": 2, "platform": 2, "round": 2,
    "form": 2.5,  # the window's geometry, generated from app/form.json: the window's, not the cores'
    "app": 3,
    "editor": 4, "results": 4,
    "program": 5,
}
# Headers made by the build, and the room each stands for.
GENERATED = {"form_layout.h": "form"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def headers(root):
    """Header name -> the rooms that hold a header of that name."""
    found = {}
    for room in RANKS:
        folder = os.path.join(root, room)
        if not os.path.isdir(folder):
            continue
        for name in os.listdir(folder):
            if name.endswith(".h"):
                found.setdefault(name, []).append(room)
    for name, room in GENERATED.items():
        found.setdefault(name, []).append(room)
    return found


def wrong_includes(root):
    where = headers(root)
    out = []
    for room in RANKS:
        folder = os.path.join(root, room)
        if not os.path.isdir(folder):
            continue
        for name in sorted(os.listdir(folder)):
            if not name.endswith((".h", ".cpp", ".in")):
                continue
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                text = f.read()
            for included in INCLUDE.findall(text):
                rooms = where.get(os.path.basename(included), [])
                if room in rooms or not rooms:
                    continue  # its own, or a header from outside the rooms (toml++, Qt's private ones)
                if len(rooms) > 1:
                    out.append(f"{room}/{name}: \"{included}\" is in several rooms: {', '.join(rooms)}")
                    continue
                target = rooms[0]
                if RANKS[target] >= RANKS[room]:
                    out.append(f"{room}/{name}: includes \"{included}\" of {target}/, which is not below {room}/")
    return out


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    missing = [room for room in RANKS if room not in GENERATED.values() and not os.path.isdir(os.path.join(root, room))]
    if missing:
        print("no such room: " + ", ".join(missing))
        return 1
    wrong = wrong_includes(root)
    for line in wrong:
        print(line)
    if not wrong:
        print(f"{len(RANKS)} rooms, every include downwards")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
