"""pytest's options for the share tests, and their status for ctest.

    --writer PATH   the round_writer helper (tests/share/round_writer.cpp)

A run in which every case skipped itself (no FUSE, no root, no Samba) ends
with status 77, which ctest reports as skipped, never as passed.
"""

import os

import pytest

SKIPPED = 77


def pytest_addoption(parser):
    parser.addoption("--writer", help="the round_writer helper")


@pytest.fixture
def writer(request):
    path = request.config.getoption("writer")
    if not path or not os.access(path, os.X_OK):
        pytest.fail(f"no round_writer at {path}")
    return os.path.abspath(path)


def pytest_sessionfinish(session, exitstatus):
    reporter = session.config.pluginmanager.get_plugin("terminalreporter")
    if reporter is None or exitstatus != 0:
        return
    ran = [r for kind in ("passed", "failed", "error") for r in reporter.stats.get(kind, [])]
    if not ran and reporter.stats.get("skipped"):
        session.exitstatus = SKIPPED
