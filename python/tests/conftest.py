"""Shared fixtures: the built tool and shared library the package is compared
with (KESTROVA_TOOL, KESTROVA_LIBRARY, by default those of the native build
in <repository>/build), and the repository's test inputs."""

import ctypes
import io
import os
import subprocess
from pathlib import Path

import numpy as np
import pandas as pd
import pytest

ROOT = Path(__file__).resolve().parents[2]
FIXTURES = ROOT / "tests" / "tool" / "fixtures"


def _built(variable, default):
    path = Path(os.environ.get(variable) or ROOT / default)
    if not path.exists():
        pytest.fail(f"{path} does not exist: build the native tree first or set {variable}")
    return path


@pytest.fixture(scope="session")
def tool():
    """Runs the kestrova tool; returns its CSV output as a DataFrame, read
    back to the bit."""
    path = _built("KESTROVA_TOOL", "build/tools/kestrova")

    def run(*args):
        done = subprocess.run([str(path), *map(str, args), "-q"], capture_output=True, text=True,
                              env={**os.environ, "CI": "true"})
        if done.returncode != 0:
            raise AssertionError(f"kestrova {' '.join(map(str, args))} failed: {done.stderr}")
        frame = pd.read_csv(io.StringIO(done.stdout), index_col=0, float_precision="round_trip")
        frame.index = pd.DatetimeIndex(pd.to_datetime(frame.index), name="time")
        return frame

    run.path = path
    return run


@pytest.fixture(scope="session")
def library():
    """The shared library, called through ctypes: the C API itself."""
    return ctypes.CDLL(str(_built("KESTROVA_LIBRARY", "build/src/libkestrova.so")))


def same_bits(a, b):
    """Same shape and the same bits at every element, NaNs included."""
    a, b = np.asarray(a, dtype=np.float64), np.asarray(b, dtype=np.float64)
    return a.shape == b.shape and np.array_equal(a.view(np.int64), b.view(np.int64))


def walks(n, seed, count=10):
    """`count` positive random walks of n values at pair-like levels."""
    rng = np.random.default_rng(seed)
    levels = np.array([1.1, 1.3, 0.95, 110.0, 0.85, 1.1, 130.0, 1.25, 150.0, 115.0])[:count]
    steps = 1.0 + 0.004 * (rng.random((n, count)) - 0.5)
    return levels * np.cumprod(steps, axis=0)
