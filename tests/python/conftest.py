"""What the Python tests share: the build they test, the example drawings
the fixture program writes, and the samples when they are there."""
import os
import pathlib
import subprocess
import sys

import pytest

HERE = pathlib.Path(__file__).resolve().parent
BUILD = pathlib.Path(os.environ.get("CDR_BUILD_DIR", HERE.parent.parent / "build"))
SAMPLES = pathlib.Path(os.environ.get("CDR_SAMPLES_DIR", HERE.parent.parent.parent / "shared" / "samples"))

# The package as built, unless the environment names another.
# The package as built, unless the environment names another; programs the
# tests start find it the same way.
if not os.environ.get("PYTHONPATH"):
    os.environ["PYTHONPATH"] = str(BUILD / "python")
    sys.path.insert(0, str(BUILD / "python"))


@pytest.fixture(scope="session")
def build_dir():
    return BUILD


@pytest.fixture(scope="session")
def cdrconv_program():
    return str(BUILD / "bin" / "cdrconv")


@pytest.fixture(scope="session")
def examples(tmp_path_factory):
    """The showcase drawings (two pages, a picture, a preview) in versions 5,
    7 and 9 (compressed), by file name."""
    out = tmp_path_factory.mktemp("examples")
    subprocess.run([str(BUILD / "bin" / "cdrexamples"), str(out)], check=True,
                   stdout=subprocess.DEVNULL)
    return {p.name: p for p in out.iterdir()}


@pytest.fixture(scope="session")
def samples():
    if not SAMPLES.is_dir():
        pytest.skip("no sample drawings here")
    found = sorted(p for p in SAMPLES.iterdir() if p.suffix in (".cdr", ".cdt"))
    if not found:
        pytest.skip("no sample drawings here")
    return found
