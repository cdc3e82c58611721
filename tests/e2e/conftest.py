"""The pytest side of the end-to-end harness: the options ctest passes, and the
fixtures every case uses.

    --program PATH     the fraction-drill under test        fixture program_path
    --artifacts DIR    where screenshots and findings go    fixture artifacts
    --lesson FILE      a teacher's lesson file, for cases that open one
    launch(**kw)       starts a harness.Program (any of its keywords); closed after the
                       case, and on failure first reported: what it saw, a screenshot, its output
    session            a private session bus (atspi.Session) for a case that reads the
                       program as a screen reader does; the program on it is closed by
                       launch, after the bus
"""

import os
import re
import signal

import pytest

import harness


def pytest_addoption(parser):
    parser.addoption("--program", help="the fraction-drill program under test")
    parser.addoption("--artifacts", help="where screenshots and findings are left")
    parser.addoption("--lesson", help="a lesson file for the cases that open one")


def pytest_configure(config):
    # ctest's timeout sends TERM: unwind as from Ctrl+C, so every program,
    # X server and compositor a case started is stopped too.
    def terminated(*_):
        signal.signal(signal.SIGTERM, signal.SIG_IGN)
        raise KeyboardInterrupt("terminated (test timeout?)")
    signal.signal(signal.SIGTERM, terminated)


def pytest_sessionfinish(session, exitstatus):
    # A ctest case whose selection matches nothing must fail, not pass empty.
    if exitstatus == pytest.ExitCode.NO_TESTS_COLLECTED:
        session.exitstatus = pytest.ExitCode.TESTS_FAILED


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item, call):
    outcome = yield
    report = outcome.get_result()
    if report.when == "call":
        item.fd_failed = report.failed


def _option(request, name):
    value = request.config.getoption(name)
    if not value:
        pytest.fail(f"--{name} is not given")
    return value


@pytest.fixture
def program_path(request):
    path = os.path.abspath(_option(request, "program"))
    if not os.access(path, os.X_OK):
        pytest.fail(f"no program at {path}")
    return path


@pytest.fixture
def artifacts(request):
    path = _option(request, "artifacts")
    os.makedirs(path, exist_ok=True)
    return path


@pytest.fixture
def lesson(request):
    return os.path.abspath(_option(request, "lesson"))


def case_name(request):
    """The case's name for its files: its table row's id, else its function's name."""
    call = getattr(request.node, "callspec", None)
    name = call.id if call else request.node.name.removeprefix("test_")
    return re.sub(r"[^\w.-]+", "-", name)


@pytest.fixture
def launch(request, program_path, artifacts):
    started = []

    def start(**kw):
        kw.setdefault("artifacts", artifacts)
        kw.setdefault("name", case_name(request))
        p = harness.Program(kw.pop("path", program_path), **kw)
        started.append(p)
        return p

    yield start
    for p in started:
        if getattr(request.node, "fd_failed", True):
            print()
            p.report()
        p.close()


@pytest.fixture
def session(request, launch):
    import atspi  # only these cases need PyGObject; they name the packages if it is missing
    s = atspi.Session(f"fd-{case_name(request)}-")
    yield s
    s.close()
