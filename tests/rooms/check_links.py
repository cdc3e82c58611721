#!/usr/bin/env python3
"""The rooms' link graph, read from CMake itself: a room's target links only
targets of its own room and of rooms below it, and a core (a target the map
does not name as a window's) links no Qt Widgets, neither itself nor through
any target it links.

The targets come from CMake's file API (the codemodel-v2 reply), not from
reading target_link_libraries: CMake has then evaluated the variables, the
if(WIN32) branches, Qt's own functions and the generator expressions, and
closed the graph itself (a static library's private links reach whoever links
it), and it tells for every link the line of the CMakeLists.txt it came from.
The file API of CMake 3.25 leaves out interface libraries that build nothing
(fd_form, fd_form_page); what they give shows in the targets linking them, as
include folders, so a target with another room's folder in its include path
is read as linking that room. A target takes in Qt Widgets where its compile
line has QT_WIDGETS_LIB or the QtWidgets headers, or its link line the library.
By default the source is configured afresh in a throw-away folder (about two
seconds): CMake reads a build's queries before it configures, so a query put
into the dev build would be answered only by its next configure, and its reply
may be older than the CMakeLists.txt files.

The ranks and the window targets are docs/architecture.md's (rooms_table.py).

Usage: check_links.py SOURCE_DIR [--build BUILD_DIR] [--cmake CMAKE] [-- CMAKE_ARGS...]
  --build: read the reply of a build configured with a codemodel-v2 query
  (BUILD_DIR/.cmake/api/v1/query/codemodel-v2); without it the source is
  configured in a throw-away folder, with CMAKE_ARGS, and that is read.
Exit 1 with one line per fault.
"""
import argparse
import glob
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import rooms_table  # noqa: E402

LINKED_KINDS = {"EXECUTABLE", "STATIC_LIBRARY", "SHARED_LIBRARY", "MODULE_LIBRARY", "OBJECT_LIBRARY",
                "INTERFACE_LIBRARY"}
WIDGETS_LIBRARY = re.compile(r"Qt[56]?Widgets")


class ReplyError(Exception):
    pass


def configure(source, cmake, args):
    """A throw-away build folder of source, configured to answer a codemodel query."""
    build = tempfile.mkdtemp(prefix="fd-rooms-links-")
    query = os.path.join(build, ".cmake", "api", "v1", "query")
    os.makedirs(query)
    open(os.path.join(query, "codemodel-v2"), "w").close()
    run = subprocess.run([cmake, "-S", source, "-B", build, *args],
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if run.returncode != 0:
        shutil.rmtree(build, ignore_errors=True)
        tail = "\n".join(run.stdout.splitlines()[-30:])
        raise ReplyError(f"configuring {source} for its targets failed:\n{tail}")
    return build


class Target:
    def __init__(self, data):
        self.data = data
        self.name = data["name"]
        self.kind = data["type"]
        self.folder = data["paths"]["source"]
        self.deps = [d for d in data.get("dependencies", [])]

    def where(self, backtrace):
        """file:line of the first frame of a backtrace that is in the source tree."""
        graph = self.data.get("backtraceGraph", {})
        nodes, files = graph.get("nodes", []), graph.get("files", [])
        while backtrace is not None:
            node = nodes[backtrace]
            file = files[node["file"]]
            if not os.path.isabs(file) and "line" in node:
                return f"{file}:{node['line']}"
            backtrace = node.get("parent")
        return f"{self.folder}/CMakeLists.txt"

    def defined_at(self):
        return self.where(self.data.get("backtrace"))

    def includes(self):
        for group in self.data.get("compileGroups", []):
            for include in group.get("includes", []):
                yield include["path"], include.get("backtrace")

    def widgets(self):
        """Where this target itself takes in Qt Widgets (a file:line), or None."""
        for group in self.data.get("compileGroups", []):
            for define in group.get("defines", []):
                if define["define"] == "QT_WIDGETS_LIB":
                    return self.where(define.get("backtrace"))
            for include in group.get("includes", []):
                parts = re.split(r"[/\\]", include["path"])
                if "QtWidgets" in parts or "QtWidgets.framework" in parts:
                    return self.where(include.get("backtrace"))
        for fragment in self.data.get("link", {}).get("commandFragments", []):
            if fragment.get("role") == "libraries" and WIDGETS_LIBRARY.search(fragment["fragment"]):
                return self.where(fragment.get("backtrace"))
        return None


def read_reply(build):
    reply = os.path.join(build, ".cmake", "api", "v1", "reply")
    indexes = sorted(glob.glob(os.path.join(reply, "index-*.json")))
    if not indexes:
        raise ReplyError(f"{build}: no reply of CMake's file API; configure it with an empty file "
                         f"{os.path.join('.cmake', 'api', 'v1', 'query', 'codemodel-v2')} in it")
    with open(indexes[-1], encoding="utf-8") as f:
        index = json.load(f)
    models = [o for o in index.get("objects", []) if o.get("kind") == "codemodel" and o["version"]["major"] == 2]
    if not models:
        raise ReplyError(f"{build}: the file API's reply holds no codemodel v2")
    with open(os.path.join(reply, models[0]["jsonFile"]), encoding="utf-8") as f:
        model = json.load(f)
    configurations = []
    for configuration in model["configurations"]:
        targets = {}
        for entry in configuration["targets"]:
            with open(os.path.join(reply, entry["jsonFile"]), encoding="utf-8") as f:
                targets[entry["id"]] = Target(json.load(f))
        configurations.append(targets)
    return model["paths"], configurations


def folder_room(path, paths, rooms):
    """The room whose folder (in the build tree or the source tree) holds path,
    and the folder as told; or None."""
    real = os.path.realpath(path)
    # The build tree first: it may lie in the source tree (build/dev).
    for top, names, told in ((paths["build"], rooms.rank, "{} in the build folder"), (paths["source"], rooms.folder, "{}")):
        top = os.path.realpath(top)
        if real == top or not real.startswith(top + os.sep):
            continue
        relative = os.path.relpath(real, top)
        first = relative.split(os.sep)[0]
        # In the build tree the generated rooms have folders too (build/form).
        return (first, told.format(relative.replace(os.sep, "/"))) if first in names else None
    return None


def target_room(target, rooms):
    first = target.folder.split("/")[0]
    return first if first in rooms.folder else None


def room_text(room, rooms):
    return f"{room}/ (rank {rooms_table.show(rooms.rank[room])})"


def below(room, other, rooms):
    return other == room or (other is not None and rooms.rank[other] < rooms.rank[room])


def faults_of(targets, paths, rooms):
    out = []
    linked = {i: t for i, t in targets.items() if t.kind in LINKED_KINDS}
    deps = {i: [d["id"] for d in t.deps if d["id"] in linked] for i, t in linked.items()}

    def direct(i):
        """The targets i links that it does not reach through another it links: the ones its own lines name."""
        return [d for d in deps[i] if not any(e != d and d in deps[e] for e in deps[i])]

    for i, t in sorted(linked.items(), key=lambda item: item[1].name):
        room = target_room(t, rooms)
        if room is None:
            continue
        backtrace = {d["id"]: d.get("backtrace") for d in t.deps}
        upward_rooms = set()
        # An upward link reached through another target is told at that one.
        for d in direct(i):
            other = target_room(linked[d], rooms)
            # A target of the top-level CMakeLists.txt (or of a file it includes)
            # is in no folder: what it gives shows in the include folders below.
            if below(room, other, rooms) or linked[d].folder == ".":
                continue
            upward_rooms.add(other)
            what = room_text(other, rooms) if other else f"{linked[d].folder}/, which is no room"
            out.append(f"{t.where(backtrace[d])}: {t.name} of {room_text(room, rooms)} links "
                       f"{linked[d].name} of {what}, not below {room}/")
        # An interface library (fd_form) is seen as its include folder; after an
        # upward link, the folders it brings would only tell it again.
        for path, trace in [] if upward_rooms else t.includes():
            found = folder_room(path, paths, rooms)
            if found is None or below(room, found[0], rooms) or found[0] in upward_rooms:
                continue
            other, folder = found
            upward_rooms.add(other)
            out.append(f"{t.where(trace)}: {t.name} of {room_text(room, rooms)} has "
                       f"{room_text(other, rooms)} in its include path ({folder}), "
                       f"so links that room, not below {room}/")
        if rooms.is_core(room, t.name):
            core = f"{t.name} of {room}/ is a core (not a Qt Widgets target in {rooms_table.DOC}), but links Qt Widgets"
            widget_deps = [d for d in direct(i)
                           if linked[d].widgets() or any(linked[e].widgets() for e in deps[d])]
            if widget_deps:
                names = ", ".join(linked[d].name for d in widget_deps)
                out.append(f"{t.where(backtrace[widget_deps[0]])}: {core} through {names}")
            elif t.widgets():
                out.append(f"{t.widgets()}: {core}")
    names = {t.name for t in linked.values()}
    for room, windows in sorted(rooms.widgets.items()):
        for name in sorted(windows - names):
            out.append(f"{rooms_table.DOC}: {name}, named as a Qt Widgets target of {room}/, is no target of the build")
    return out


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("source")
    parser.add_argument("--build")
    parser.add_argument("--cmake", default="cmake")
    args = argv[1:]
    cmake_args = args[args.index("--") + 1:] if "--" in args else []
    options = parser.parse_args(args[:args.index("--")] if "--" in args else args)
    try:
        rooms = rooms_table.read(options.source)
    except rooms_table.TableError as e:
        print(e)
        return 1
    build = options.build
    try:
        if build is None:
            build = configure(options.source, options.cmake, cmake_args)
        try:
            paths, configurations = read_reply(build)
        finally:
            if options.build is None:
                shutil.rmtree(build, ignore_errors=True)
    except ReplyError as e:
        print(e)
        return 1
    faults = []
    for targets in configurations:
        for line in faults_of(targets, paths, rooms):
            if line not in faults:
                faults.append(line)
    for line in faults:
        print(line)
    if not faults:
        count = sum(1 for t in configurations[0].values() if t.kind in LINKED_KINDS and target_room(t, rooms))
        print(f"{count} targets in {len(rooms.folder)} rooms: every link downwards, no core links Qt Widgets")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
