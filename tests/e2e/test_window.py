"""End-to-end checks of the lesson window on a real X server.

Run inside xsession.sh, one case a ctest case:
    xsession.sh python3 -m pytest test_window.py::test_window[CASE] --program P --artifacts DIR
Each case starts the program afresh; on failure it prints what it saw and
leaves a screenshot in DIR.
"""

import pytest

from window_cases import CASES


@pytest.mark.parametrize("case", CASES)
def test_window(launch, case):
    CASES[case](launch())
