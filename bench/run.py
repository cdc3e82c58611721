#!/usr/bin/env python3
"""Measures fraction-drill against the floor program in one private X session.

    python3 bench/run.py BUILD_DIR [--runs N] [--cpu-seconds S] [--cpu-turns T]

BUILD_DIR holds program/fraction-drill and bench/{fd-floor,fd-xwatch,fd-decode-bench,fd-lesson-bench}
(bash bench/run.sh builds them). Runs alternate between the two programs, turn by
turn, so a machine that slows down or speeds up during the run affects both alike.
Prints figures and the targets they are meant to meet; never fails on a figure.
"""

import argparse
import datetime
import json
import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

START_BUTTON = (800, 504)  # client coordinates of "старт"
SCREEN = "1920x1080x24"


def log(msg):
    print(f"bench: {msg}", file=sys.stderr, flush=True)


def poll_until(probe, timeout, step=0.05):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if probe():
            return True
        time.sleep(step)
    return False


def quiet(cmd, env, timeout=5):
    try:
        return subprocess.run(cmd, env=env, capture_output=True, text=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        return None


def stop(proc, sig=signal.SIGTERM, timeout=5):
    if proc is None or proc.poll() is not None:
        return
    proc.send_signal(sig)
    try:
        proc.wait(timeout)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


class XSession:
    """Xvfb and openbox of our own; ready once openbox has framed a window."""

    def __enter__(self):
        self.tmp = tempfile.mkdtemp(prefix="fd-bench-")
        self.xvfb = self.wm = None
        try:
            self._start()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def _start(self):
        read_fd, write_fd = os.pipe()
        # -displayfd: the server picks a free display itself, so nothing else's is taken.
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", SCREEN, "-nolisten", "tcp", "-noreset"],
            pass_fds=[write_fd], stdout=subprocess.DEVNULL, stderr=open(os.path.join(self.tmp, "xvfb.log"), "w"))
        os.close(write_fd)
        ready, _, _ = select.select([read_fd], [], [], 20)
        number = os.read(read_fd, 16).decode().strip() if ready else ""
        os.close(read_fd)
        if not number:
            raise RuntimeError("Xvfb did not start")
        runtime = os.path.join(self.tmp, "runtime")
        os.mkdir(runtime, 0o700)
        keep = ("PATH", "HOME", "USER", "LOGNAME")
        self.env = {k: v for k, v in os.environ.items() if k in keep}
        self.env.update(DISPLAY=f":{number}", LC_ALL="C.UTF-8", XDG_RUNTIME_DIR=runtime,
                        XDG_CONFIG_HOME=os.path.join(self.tmp, "config"), QT_QPA_PLATFORM="xcb")

        self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def announced():
            r = quiet(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], self.env)
            return r is not None and "window id" in r.stdout
        if not poll_until(announced, 20):
            raise RuntimeError("openbox did not start")
        # openbox announces itself before it manages windows, and a window mapped
        # in between may never be shown: map throw-away windows until one is framed.
        for _ in range(10):
            probe = subprocess.Popen(["xmessage", "-title", "fd-bench-probe", "-fn", "fixed", "probe"],
                                     env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                if poll_until(self._probe_framed, 3):
                    return
            finally:
                stop(probe)
                poll_until(lambda: not self._probe_window(), 3)
        raise RuntimeError("openbox does not manage windows")

    def _probe_window(self):
        r = quiet(["xdotool", "search", "--name", "^fd-bench-probe$"], self.env)
        return r.stdout.split()[0] if r and r.stdout.split() else None

    def _probe_framed(self):
        wid = self._probe_window()
        if not wid:
            return False
        frame = quiet(["xprop", "-id", wid, "_NET_FRAME_EXTENTS"], self.env)
        info = quiet(["xwininfo", "-id", wid], self.env)
        return bool(frame and "=" in frame.stdout and info and "IsViewable" in info.stdout)

    def __exit__(self, *exc):
        stop(self.wm)
        stop(self.xvfb)
        shutil.rmtree(self.tmp, ignore_errors=True)


class Watched:
    """One program started under fd-xwatch, which reports its window from the X side."""

    def __init__(self, xwatch, cmd, env):
        self.proc = subprocess.Popen([xwatch, *cmd], env=env, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, text=True, bufsize=1)
        self.painted = self._expect("painted", 30)
        self.pid = int(self.painted["pid"])
        self.wid = self.painted["wid"]

    def _expect(self, word, timeout):
        end = time.monotonic() + timeout
        while True:
            left = end - time.monotonic()
            ready, _, _ = select.select([self.proc.stdout], [], [], max(left, 0))
            if not ready:
                self.close()
                raise RuntimeError(f"no '{word}' from fd-xwatch within {timeout} s")
            line = self.proc.stdout.readline()
            if not line:
                raise RuntimeError(f"fd-xwatch ended before '{word}'")
            fields = line.split()
            if fields and fields[0] == word:
                return dict(f.split("=", 1) for f in fields[1:])

    def damage(self):
        self.proc.send_signal(signal.SIGUSR1)
        d = self._expect("damage", 5)
        return int(d["events"]), int(d["pixels"])

    def peak_rss_kb(self):
        with open(f"/proc/{self.pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
        raise RuntimeError("no VmHWM")

    def cpu_seconds(self):
        """User + system time of the whole process, from /proc/PID/stat (clock ticks)."""
        with open(f"/proc/{self.pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        # After the command name: state is field 3, utime 14, stime 15.
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def on_cpu_ns(self):
        """Time on a CPU, summed over threads, from schedstat (nanoseconds, finer than ticks)."""
        total = 0
        task_dir = f"/proc/{self.pid}/task"
        for tid in os.listdir(task_dir):
            try:
                with open(f"{task_dir}/{tid}/schedstat") as f:
                    total += int(f.read().split()[0])
            except (FileNotFoundError, ProcessLookupError):
                pass
        return total

    def close(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)  # passed on to the program
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                try:
                    os.kill(self.pid, signal.SIGKILL)
                except (ProcessLookupError, AttributeError):
                    pass
                self.proc.kill()
                self.proc.wait()


def startup_and_memory(session, xwatch, programs, runs, settle):
    """Start-up times (ms) and peak RSS (kB) per program, alternating turn by turn."""
    results = {name: {"map": [], "paint": [], "hwm": []} for name in programs}
    names = list(programs)
    for round_no in range(runs + 1):  # round 0 warms the caches and is dropped
        order = names if round_no % 2 == 0 else names[::-1]
        for name in order:
            w = Watched(xwatch, programs[name], session.env)
            try:
                time.sleep(settle)
                hwm = w.peak_rss_kb()
            finally:
                w.close()
            if round_no:
                r = results[name]
                r["map"].append(int(w.painted["map_us"]) / 1000)
                r["paint"].append(int(w.painted["paint_us"]) / 1000)
                r["hwm"].append(hwm)
            time.sleep(0.2)
        if round_no:
            log(f"start-up round {round_no}/{runs}: " + ", ".join(
                f"{n} {results[n]['paint'][-1]:.0f} ms" for n in names))
    return results


def cpu(session, xwatch, programs, seconds, turns):
    """CPU seconds over `seconds` with the clock running; damage events as a check that it ran."""
    results = {name: {"cpu": [], "oncpu": [], "events": []} for name in programs}
    names = list(programs)
    for turn in range(turns):
        order = names if turn % 2 == 0 else names[::-1]
        for name in order:
            w = Watched(xwatch, programs[name], session.env)
            try:
                time.sleep(0.5)
                # Both get the click: the lesson program's "старт"; nothing there in the floor.
                x, y = START_BUTTON
                subprocess.run(["xdotool", "mousemove", "--window", w.wid, str(x), str(y), "click", "1"],
                               env=session.env, check=True, timeout=10)
                time.sleep(1.0)  # the press and hover repaints are over
                w.damage()
                c0, n0 = w.cpu_seconds(), w.on_cpu_ns()
                time.sleep(seconds)
                c1, n1 = w.cpu_seconds(), w.on_cpu_ns()
                events, _ = w.damage()
            finally:
                w.close()
            r = results[name]
            r["cpu"].append(c1 - c0)
            r["oncpu"].append((n1 - n0) / 1e9)
            r["events"].append(events / seconds)
            log(f"cpu turn {turn + 1}/{turns} {name}: {c1 - c0:.2f} s, {events / seconds:.1f} repaints/s")
            time.sleep(0.2)
    return results


def decoding(decode_bench):
    out = subprocess.run([decode_bench, "--benchmark_format=json", "--benchmark_repetitions=5",
                          "--benchmark_report_aggregates_only=true", "--benchmark_min_time=0.1"],
                         capture_output=True, text=True, check=True, timeout=600).stdout
    rows = []
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            rows.append((b["run_name"], int(b["width"]), int(b["height"]), b["real_time"], b["time_unit"]))
    return rows


def lesson_reading(lesson_bench):
    out = subprocess.run([lesson_bench, "--benchmark_format=json", "--benchmark_repetitions=5",
                          "--benchmark_report_aggregates_only=true", "--benchmark_min_time=0.2"],
                         capture_output=True, text=True, check=True, timeout=600).stdout
    return [(b["run_name"], b["real_time"], b["time_unit"])
            for b in json.loads(out)["benchmarks"] if b.get("aggregate_name") == "median"]


def ratio(a, b):
    return a / b if b else float("nan")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("build_dir")
    ap.add_argument("--runs", type=int, default=10, help="start-ups of each program (default 10)")
    ap.add_argument("--settle", type=float, default=1.0, help="seconds after the first paint to read VmHWM")
    ap.add_argument("--cpu-seconds", type=float, default=30.0)
    ap.add_argument("--cpu-turns", type=int, default=2, help="30 s runs of each program (default 2)")
    ap.add_argument("--skip-cpu", action="store_true")
    a = ap.parse_args()

    b = os.path.abspath(a.build_dir)
    ours = os.path.join(b, "program", "fraction-drill")
    floor = os.path.join(b, "bench", "fd-floor")
    xwatch = os.path.join(b, "bench", "fd-xwatch")
    decode_bench = os.path.join(b, "bench", "fd-decode-bench")
    lesson_bench = os.path.join(b, "bench", "fd-lesson-bench")
    # A 10-task file: the built-in lesson's own words, typeset at run time.
    lesson_file = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "lessons",
                               "fractions.toml")
    for exe in (ours, floor, xwatch, decode_bench, lesson_bench):
        if not os.access(exe, os.X_OK):
            sys.exit(f"bench: {exe} is missing; build with -DFD_BUILD_BENCH=ON (bash bench/run.sh does)")

    # Both programs run from fresh copies. A file just written by the linker
    # can sit in the page cache so that touching one page of it maps far more
    # around it: the same program then showed up to 0.4 MB more resident
    # memory than a copy of it, as a package's install writes it.
    with tempfile.TemporaryDirectory(prefix="fd-bench-") as copies, XSession() as session:
        ours, floor = (shutil.copy2(exe, copies) for exe in (ours, floor))
        log(f"X session on {session.env['DISPLAY']}")
        su = startup_and_memory(session, xwatch, {"ours": [ours], "file": [ours, lesson_file], "floor": [floor]},
                                a.runs, a.settle)
        cp = None
        if not a.skip_cpu:
            cp = cpu(session, xwatch, {"ours": [ours], "floor": [floor, "--tick"]}, a.cpu_seconds, a.cpu_turns)
    dec = decoding(decode_bench)
    les = lesson_reading(lesson_bench)

    med = statistics.median
    print()
    print(f"fraction-drill vs floor — {datetime.date.today().isoformat()}, nproc {os.cpu_count()}, "
          f"Xvfb {SCREEN} + openbox, {a.runs} start-ups each")
    rows = []
    o, f = med(su["ours"]["paint"]), med(su["floor"]["paint"])
    rows.append(("start-up to first full paint, median ms", f"{o:.1f}", f"{f:.1f}",
                 f"{ratio(o, f):.2f} ×", "≤ 1.10 ×", ratio(o, f) <= 1.10))
    o = med(su["file"]["paint"])
    rows.append(("  same, a 10-task lesson file", f"{o:.1f}", f"{f:.1f}",
                 f"{ratio(o, f):.2f} ×", "≤ 1.10 ×", ratio(o, f) <= 1.10))
    o, f = med(su["ours"]["map"]), med(su["floor"]["map"])
    rows.append(("start-up to map, median ms", f"{o:.1f}", f"{f:.1f}", f"{ratio(o, f):.2f} ×", "", None))
    o, f = med(su["ours"]["hwm"]) / 1024, med(su["floor"]["hwm"]) / 1024
    rows.append((f"peak RSS (VmHWM) {a.settle:g} s after paint, MB", f"{o:.1f}", f"{f:.1f}",
                 f"{o - f:+.1f} MB", "≤ +3 MB", o - f <= 3))
    if cp:
        o, f = sum(cp["ours"]["cpu"]), sum(cp["floor"]["cpu"])
        rows.append((f"CPU user+sys, {a.cpu_seconds:g} s running ×{a.cpu_turns}, s", f"{o:.2f}", f"{f:.2f}",
                     f"{ratio(o, f):.2f} ×", "≤ 1.00 ×", ratio(o, f) <= 1.0))
        o, f = sum(cp["ours"]["oncpu"]), sum(cp["floor"]["oncpu"])
        rows.append(("  same, on-CPU time from schedstat, s", f"{o:.3f}", f"{f:.3f}", f"{ratio(o, f):.2f} ×", "", None))
        o, f = med(cp["ours"]["events"]), med(cp["floor"]["events"])
        rows.append(("  window repaints per second", f"{o:.1f}", f"{f:.1f}", "", "", None))
    head = ("", "ours", "floor", "ours vs floor", "target", "")
    widths = [max(len(str(r[i])) for r in rows + [head]) for i in range(5)]
    def line(r):
        verdict = {True: "met", False: "MISSED", None: ""}[r[5]] if len(r) > 5 and r[5] != "" else ""
        cells = [str(r[0]).ljust(widths[0])] + [str(r[i]).rjust(widths[i]) for i in range(1, 5)]
        return "  ".join(cells + [verdict]).rstrip()
    print(line(head))
    for r in rows:
        print(line(r))
    if cp and med(cp["ours"]["events"]) < 5:
        print("warning: the lesson window hardly repainted; did the click on \"старт\" start the stopwatch?")

    print()
    print("lesson files (Google Benchmark, median of 5)")
    for name, t, unit in les:
        target = "  < 50 ms: " + ("met" if t < 50 else "MISSED") if name.startswith("read+check+draw") else ""
        print(f"{name:<32} {t:>8.2f} {unit}{target}")

    print()
    print("picture loading from the resource through QImage (Google Benchmark, median of 5)")
    print(f"{'picture':<12} {'size':>9} {'time':>10}")
    for name, w, h, t, unit in dec:
        print(f"{name:<12} {f'{w}x{h}':>9} {t:>7.1f} {unit}")

    # A pupil's round written to a results folder on this disk: the last answer's cost.
    round_bench = os.path.join(b, "bench", "fd-round-bench")
    if os.access(round_bench, os.X_OK):
        print()
        print("a pupil's round recorded and written (fd-round-bench, 200 rounds; target: under 5 ms added)")
        print(subprocess.run([round_bench], capture_output=True, text=True, check=False).stdout.rstrip())


if __name__ == "__main__":
    main()
