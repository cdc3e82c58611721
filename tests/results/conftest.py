_skipped = []


def pytest_addoption(parser):
    parser.addoption("--program", required=True)
    parser.addoption("--make-results", dest="make_results", required=True)


def pytest_runtest_logreport(report):
    if report.skipped:
        _skipped.append(report.nodeid)


def pytest_collectreport(report):
    if report.skipped:
        _skipped.append(report.nodeid)


def pytest_sessionfinish(session, exitstatus):
    # A case that could not run (no openpyxl) is a skip for ctest, never a pass.
    if _skipped and exitstatus == 0:
        session.exitstatus = 5
