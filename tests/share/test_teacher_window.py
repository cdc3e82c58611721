"""The teacher's results window on a real SMB share: a round a pupil's computer
drops into the share (written on the server's side, as another computer's
round arrives) shows in the window within 5 s, though a share sends no word of
new files (the window looks again every few seconds).

The share is Debian's Samba on the loopback, mounted through FUSE
(smb_share.py); the window is results_watch (results_watch.cpp, named by
FD_RESULTS_WATCH) on the offscreen platform. Skipped where FUSE, the loopback,
root or Samba is missing.
"""

import os
import select
import subprocess
import sys
import time

import pytest

from smb_share import ShareUnavailable, SmbShare, skip_reason

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from harness import a_round, write_round  # noqa: E402  (the rounds the e2e test of the window writes too)


def read_rows(proc, want, timeout):
    """Waits for the watcher to print "rows WANT"; the seconds it took."""
    start = time.monotonic()
    while time.monotonic() - start < timeout:
        ready, _, _ = select.select([proc.stdout], [], [], 0.1)
        if ready:
            line = proc.stdout.readline()
            if not line:
                pytest.fail(f"results_watch ended: {proc.stderr.read()}")
            if line.strip() == f"rows {want}":
                return time.monotonic() - start
    pytest.fail(f"no «rows {want}» within {timeout} s")


def test_a_round_dropped_into_the_share_shows_within_five_seconds(tmp_path):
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
    try:
        write_round(share.mounted, "2026-12-14_10-15-02_Иванов-Пётр_00000001.json", a_round("Иванов Пётр"))
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", HOME=str(tmp_path))
        proc = subprocess.Popen([watcher, share.mounted], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, text=True, env=env)
        try:
            read_rows(proc, 1, 30)
                        # Written on the server's side, as another computer's round arrives: this
            # machine's kernel sees no change on the mount, so only the window's own look finds it.
            write_round(share.folder, "2026-12-14_10-20-00_Смирнова-Анна_00000002.json", a_round("Смирнова Анна"))
            took = read_rows(proc, 2, 5)
            print(f"a round from another computer showed {took:.1f} s after its rename on the server")
        finally:
            proc.stdin.close()
            try:
                proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
    finally:
        share.__exit__(None, None, None)
