"""The teacher's results window on a real SMB share whose server stalls in the
middle of a lesson: every smbd process of the server stopped (SIGSTOP), its
connections open, nothing answering. The window goes on: it says the folder
does not answer, switches rounds and tabs, shows each round's tasks, writes
the table to this computer's disk, gives up a table bound for the share at
«Отмена», and a second window closes within a second. Once the server goes on
(SIGCONT), «Обновить» brings the rounds that came meanwhile, and the table
given up never appears.

The share is Debian's Samba on the loopback, mounted through FUSE
(smb_share.py); the windows are results_watch (results_watch.cpp, named by
FD_RESULTS_WATCH) on the offscreen platform, driven line by line. Skipped
where FUSE, the loopback, root or Samba is missing.
"""

import os
import queue
import subprocess
import sys
import threading
import time

import pytest

from smb_share import ShareUnavailable, SmbShare, skip_reason

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from harness import a_round, write_round  # noqa: E402

PROMPT = 1.0  # seconds: an answer later than this is a window that waited


class Window:
    """One results_watch process: commands in, its lines out through a queue."""

    def __init__(self, watcher, folder, home):
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", HOME=home)
        self.proc = subprocess.Popen([watcher, folder], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, text=True, env=env, bufsize=1)
        self.lines = queue.Queue()
        self.seen = []
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stdout:
            self.lines.put(line.rstrip("\n"))
        self.lines.put(None)

    def wait_for(self, starts, timeout):
        """The first line beginning with `starts` (others kept in `seen`), within `timeout` s."""
        end = time.monotonic() + timeout
        while True:
            left = end - time.monotonic()
            if left <= 0:
                pytest.fail(f"no «{starts}…» within {timeout} s; seen: {self.seen[-10:]}")
            try:
                line = self.lines.get(timeout=left)
            except queue.Empty:
                continue
            if line is None:
                pytest.fail(f"results_watch ended: {self.proc.stderr.read()}")
            self.seen.append(line)
            if line.startswith(starts):
                return line

    def ask(self, command, answer, timeout=PROMPT):
        """Sends a command; its answer, which must come within `timeout` s."""
        start = self.sent = time.monotonic()
        self.proc.stdin.write(command + "\n")
        self.proc.stdin.flush()
        line = self.wait_for(answer, timeout)
        return line[len(answer):].strip(), time.monotonic() - start

    def end(self):
        if self.proc.poll() is None:
            try:
                self.proc.stdin.close()
            except OSError:
                pass
            try:
                self.proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


def start_of(window):
    return window.sent


def test_a_stalled_server_holds_no_window(tmp_path):
    watcher = os.environ.get("FD_RESULTS_WATCH")
    if not watcher or not os.access(watcher, os.X_OK):
        pytest.fail(f"no results_watch at {watcher}")
    why = skip_reason()
    if why:
        pytest.skip(why)
    try:
        share = SmbShare(str(tmp_path / "share"), mode=0o777).__enter__()
    except ShareUnavailable as e:
        pytest.skip(f"no SMB share here: {e}")
    windows = []
    try:
        pupils = ["Иванов Пётр", "Смирнова Анна", "Кузнецов Илья"]
        for i, pupil in enumerate(pupils):
            write_round(share.folder, f"2026-12-14_10-1{i}-00_{pupil.replace(' ', '-')}_0000000{i + 1}.json",
                        a_round(pupil))
        home = str(tmp_path / "home")
        os.makedirs(home)
        kept, closing = Window(watcher, share.mounted, home), Window(watcher, share.mounted, home)
        windows += [kept, closing]
        for w in windows:
            w.wait_for("rows 3", 30)

        try:
            share.pause_server()
            # Two pupils finish meanwhile (their files land on the server's disk).
            for i, pupil in ((4, "Попова Мария"), (5, "Соколов Даниил")):
                write_round(share.folder, f"2026-12-14_10-2{i}-00_{pupil.replace(' ', '-')}_0000000{i}.json",
                            a_round(pupil))
            # The windows' next look at the folder (every 3 s) hangs on the share: each says so.
            for w in windows:
                end = time.monotonic() + 20
                while "не отвечает" not in w.ask("status", "status ")[0]:
                    if time.monotonic() > end:
                        pytest.fail(f"the window never said the folder does not answer: {w.seen[-5:]}")
                    time.sleep(0.3)

            # Rounds and tabs switch at once, each round with its tasks.
            for row in (0, 2, 1):
                detail, took = kept.ask(f"select {row}", "detail ")
                title, tasks = detail.rsplit("|", 1)
                assert title.startswith("Задания: ") and title[len("Задания: "):] in pupils, detail
                assert tasks == "10", detail
                print(f"round {row} shown in {took * 1000:.0f} ms: {title}")
            for tab in (1, 2, 0):
                kept.ask(f"tab {tab}", "tab ")

            # The table to this computer's disk: written from what the window holds.
            local = str(tmp_path / "класс.xlsx")
            kept.ask(f"export {local}", "saving ")
            kept.wait_for(f"saved {local}", 20)
            with open(local, "rb") as f:
                assert f.read(2) == b"PK"

            # The table to the share: under way, shown, and given up at «Отмена».
            remote = os.path.join(share.mounted, "таблица.xlsx")
            said, _ = kept.ask(f"export {remote}", "saving ")
            assert "Записываю таблицу…" in said, said
            time.sleep(1)
            said, _ = kept.ask("status", "status ")
            assert "Записываю таблицу…" in said, said  # still held by the share
            said, _ = kept.ask("cancel", "cancelled ")
            assert said.startswith("Запись отменена"), said
            kept.ask("ping", "pong")

            # The other window closes within a second, its scan still held by the share,
            # and its program reaches its end: nothing of it waits for the share.
            _, took = closing.ask("close", "closed")
            closing.wait_for("ended", PROMPT)
            took = time.monotonic() - start_of(closing)
            print(f"the window on the stalled share closed, its program at its end, in {took * 1000:.0f} ms")
            assert took < 1.0, took
            end = time.monotonic() + 15  # the «Запись отменена» shown for a while, then the folder's line
            while "не отвечает" not in kept.ask("status", "status ")[0]:
                if time.monotonic() > end:
                    pytest.fail(f"the folder's line did not come back: {kept.seen[-3:]}")
                time.sleep(0.3)
        finally:
            share.resume_server()

        # The closed window's process is gone once the share answers the read the
        # kernel still held for its thread (Linux waits on a FUSE request the
        # mount's daemon has taken, even for a process that is ending).
        try:
            assert closing.proc.wait(timeout=60) == 0
        except subprocess.TimeoutExpired:
            pytest.fail("the closed window's process did not end once the share answered")

        # The server goes on: «Обновить» brings the rounds that came meanwhile.
        kept.ask("refresh", "refreshing")
        kept.wait_for("rows 5", 60)
        end = time.monotonic() + 30
        while "не отвечает" in kept.ask("status", "status ")[0]:
            if time.monotonic() > end:
                pytest.fail("the window still says the folder does not answer")
            time.sleep(0.3)
        # The table given up is never put in place, nor any of its temporary files left.
        time.sleep(3)
        left = [n for n in os.listdir(share.folder) if n.startswith("таблица")]
        assert not left, left
        kept.ask("close", "closed")
    finally:
        for w in windows:
            w.end()
        share.__exit__(None, None, None)
