"""What the tests that read the program through AT-SPI share, as a screen
reader would: a private session bus with the program on it, waiting while
D-Bus events are pumped, the program's frame, and its accessible tree.

Import it from a test beside it; without PyGObject or the Atspi typelib the
import fails with an ImportError, which the test turns into a failure that
names the packages (never a skip: a machine without them must be noticed).
"""

import os
import select
import shutil
import subprocess

import harness
from harness import TITLE, Failure

try:
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, GLib
except ValueError as e:  # PyGObject without the Atspi typelib
    raise ImportError(str(e)) from e

WAIT = 30  # s; generous, for a loaded machine


def pump():
    ctx = GLib.MainContext.default()
    while ctx.pending():
        ctx.iteration(False)


def poll(what, probe, timeout=WAIT):
    """Calls probe() until it returns something truthy, pumping D-Bus events
    meanwhile; an object that went away mid-walk means "look again"."""
    return harness.poll(what, probe, timeout, every=0.05, retry=(GLib.Error,), before=pump)


class Session:
    """A private session bus, so nothing outside the test can answer or listen,
    and the program on it with its accessibility bridge on."""

    def __init__(self, prefix):
        self.home = harness.make_home(prefix)
        # The bus launcher puts the accessibility bus socket under these.
        self.env = {k: v for k, v in os.environ.items() if not k.startswith(("QT_", "DBUS_", "AT_SPI"))}
        self.env.update(harness.home_env(self.home))
        self.log = open(os.path.join(self.home, "bus.log"), "w+")
        self.bus = self.program = None

    def start_bus(self):
        # The bus and the services it starts write here too: shown only on failure.
        self.bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                    env=self.env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                    stderr=self.log, text=True)
        ready, _, _ = select.select([self.bus.stdout], [], [], WAIT)
        address = self.bus.stdout.readline().strip() if ready else ""
        if not address:
            raise Failure("dbus-daemon printed no address")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        os.environ.update(self.env)  # for this process's own AT-SPI client
        Atspi.init()  # after that: it connects to the bus the environment names

    def start(self, launch, *args, **kw):
        """The program, started by launch (the tests' fixture; kw goes to it) on this bus, with its home."""
        self.program = launch(args=args, home=self.home, env=harness.ACCESSIBILITY_ON, **kw)
        return self.program

    def output(self):
        return harness.read_log(self.log)

    def close(self):
        if self.bus and self.bus.poll() is None:
            self.bus.kill()
            self.bus.wait()
        self.log.close()
        shutil.rmtree(self.home, ignore_errors=True)


def find_frame(p, title=TITLE, prefix=False):
    """The program p's (a harness.Program) one accessible frame titled title,
    or, with prefix, whose title begins with it."""
    def app():
        if p.proc.poll() is not None:
            raise Failure(f"program exited with {p.proc.returncode}")
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            a = desktop.get_child_at_index(i)
            if a is not None and a.get_process_id() == p.proc.pid:
                return a
        return None

    application = poll("the program on the accessibility bus", app)
    # Read everything afresh: a cached name could hide a change that was never announced.
    application.set_cache_mask(Atspi.Cache.NONE)
    application.clear_cache()

    def titled(name):
        return name.startswith(title) if prefix else name == title

    def frame():
        found = [application.get_child_at_index(i) for i in range(application.get_child_count())]
        # A screen reader knows a window by its role: each window must be a frame.
        found = [f for f in found
                 if f is not None and titled(f.get_name() or "") and f.get_role() == Atspi.Role.FRAME]
        return found[0] if len(found) == 1 else None

    return poll(f'a frame named "{title}{"…" if prefix else ""}"', frame)


class Node:
    """What AT-SPI says about one accessible object, read once."""

    def __init__(self, acc):
        self.acc = acc
        self.role = acc.get_role()
        self.name = acc.get_name() or ""
        self.description = acc.get_description() or ""
        self.states = acc.get_state_set()

    def has(self, state):
        return self.states.contains(state)

    def __str__(self):
        states = ",".join(s.value_nick for s in self.states.get_states())
        return f"{self.acc.get_role_name()} {self.name!r} {self.description!r} [{states}]"


def walk(acc, depth=0, out=None):
    """Every node under acc, depth first, as (depth, Node)."""
    out = [] if out is None else out
    out.append((depth, Node(acc)))
    for i in range(acc.get_child_count()):
        child = acc.get_child_at_index(i)
        if child is not None:
            walk(child, depth + 1, out)
    return out


def dump(acc):
    """The tree under acc, one node a line, indented by depth."""
    return "\n".join("  " * d + str(n) for d, n in walk(acc))
