"""Fixtures of the tests of the module qvr2000: the examples and the qvrtool of the same build."""
import os
import pathlib

import pytest

SOURCE = pathlib.Path(__file__).resolve().parents[2]


@pytest.fixture(scope="session")
def examples():
    """The folder of the example datafiles."""
    return pathlib.Path(os.environ.get("QVR_EXAMPLES", SOURCE / "examples"))


@pytest.fixture(scope="session")
def qvrtool():
    """The qvrtool built beside the module (CTest names it in QVR_QVRTOOL)."""
    tool = pathlib.Path(os.environ.get("QVR_QVRTOOL", SOURCE / "build" / "tools" / "qvrtool"))
    if not tool.is_file():
        pytest.fail(f"no qvrtool at {tool}: build it, or name it in QVR_QVRTOOL")
    return tool
