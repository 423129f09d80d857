"""Where the tests find the package, the drivers and the shared data.

The ctest entries set MINERS_BUILD_DIR (drivers, and build/python with the package) and
MINERS_SHARED; run by hand, the build is ../../build and the shared folder ../shared
beside the checkout.
"""

import os
import sys
import time
from pathlib import Path

import pytest

CHECKOUT = Path(__file__).resolve().parents[2]
BUILD = Path(os.environ.get("MINERS_BUILD_DIR", CHECKOUT / "build"))
SHARED = Path(os.environ.get("MINERS_SHARED", CHECKOUT.parent / "shared"))

if "miners" not in sys.modules:
    sys.path.insert(0, str(BUILD / "python"))


@pytest.fixture
def shared_data():
    folder = SHARED / "data"
    if not folder.is_dir():
        pytest.skip(f"no shared data at {folder}")
    return folder


@pytest.fixture
def driver():
    def path(name):
        executable = BUILD / name
        if not executable.exists():
            pytest.skip(f"{executable} not built")
        return str(executable)

    return path


def settled_thread_count():
    """The process's threads once their number holds still: a thread an earlier test started
    may still be ending when a test counts, and must not count as one its call left."""
    count = len(os.listdir("/proc/self/task"))
    for _ in range(40):
        time.sleep(0.05)
        again = len(os.listdir("/proc/self/task"))
        if again == count:
            break
        count = again
    return count
