def pytest_addoption(parser):
    parser.addoption("--program", required=True)
