"""Parameters checked by the parameter table, with the parameter's name and
range; signatures, docstrings and the shipped type stubs with the table's
defaults."""

import ast
import inspect
from pathlib import Path

import numpy as np
import pytest

import kestrova
import kestrova.dask
from kestrova import _stubs
from conftest import same_bits

PRICES = kestrova.builtin_prices().tail(200)
X = np.linspace(1.0, 2.0, 40)

# (call, error, message)
REFUSED = [
    (lambda: kestrova.rolling("raw", PRICES, shift=5), TypeError,
     r"rolling\(\): the raw layer takes no shift \(it takes count, mode, width, damping\)"),
    (lambda: kestrova.window("nd", PRICES, softening=0.2), TypeError, "the nd layer takes no softening"),
    (lambda: kestrova.rolling("nd", PRICES, colour=1), TypeError, "unexpected keyword argument 'colour'"),
    (lambda: kestrova.rolling("nd", PRICES, mode=0.5), TypeError, r"rolling\(\): mode must be a whole number, not 0.5"),
    (lambda: kestrova.rolling("nd", PRICES, count="100"), TypeError,
     r"count must be a whole number, 10 \.\.\. 750, not '100'"),
    (lambda: kestrova.rolling("nd", PRICES, count=2 ** 40), ValueError,
     r"count=1099511627776 is out of range: a whole number, 10 \.\.\. 750"),
    (lambda: kestrova.rolling("nd", PRICES, scale=float("inf")), ValueError, "scale=inf must be a finite number"),
    (lambda: kestrova.rolling("signals", PRICES, pair="EURUSD", softening=None, width=True), TypeError,
     "width must be a number"),
    (lambda: kestrova.rolling("nd", PRICES, threads=5000), ValueError, r"threads=5000 is out of range: 1 \.\.\. 1024"),
    (lambda: kestrova.smoothing(X, count="40"), TypeError, "GetSmoothing: count must be a whole number"),
    (lambda: kestrova.norm_range(X, 1.0, float("nan")), ValueError, "NormRange: bottom=nan must be a finite number"),
    (lambda: kestrova.first_deriv(X, end=40.5), TypeError, "GetFirstDeriv: end must be a whole number"),
    (lambda: kestrova.dask.rolling("nd", None, count=5.5), TypeError,
     r"kestrova.dask.rolling\(\): count must be a whole number"),
    (lambda: kestrova.sweep("raw", PRICES, {"shift": [1.0]}), TypeError,
     "cannot vary 'shift': the raw layer's grid takes pair, count, mode, width, damping"),
]


@pytest.mark.parametrize("call,error,message", REFUSED, ids=[c[2][:40] for c in REFUSED])
def test_parameters_outside_the_table_are_refused_with_name_and_range(call, error, message):
    with pytest.raises(error, match=message):
        call()


def test_whole_numbers_of_any_type_are_the_same_call():
    expected = kestrova.rolling("nd", PRICES, count=50, mode=0)
    for count, mode in ((np.int64(50), np.int32(0)), (50.0, 0.0)):
        assert same_bits(kestrova.rolling("nd", PRICES, count=count, mode=mode).to_numpy(), expected.to_numpy())
    # None still means the default.
    assert same_bits(kestrova.rolling("nd", PRICES, count=50, mode=None).to_numpy(),
                     kestrova.rolling("nd", PRICES, count=50).to_numpy())


def test_signatures_and_docstrings_show_the_tables_defaults_and_ranges():
    rolling = inspect.signature(kestrova.rolling).parameters
    assert (rolling["count"].default, rolling["damping"].default, rolling["softening"].default) == (100, 1.0, 0.1)
    assert rolling["count"].kind is inspect.Parameter.KEYWORD_ONLY
    assert "count: Bars per window, 10 ... 750" in kestrova.rolling.__doc__ and "(default 100)" in kestrova.window.__doc__
    smoothing = inspect.signature(kestrova.smoothing).parameters
    assert smoothing["damping"].default == 1.0 and smoothing["mode"].default == 1
    assert "width: Sinc blur width of the spectral smoothing, >= 0" in kestrova.smoothing.__doc__


def test_the_shipped_stubs_are_current_and_define_every_public_name():
    package = Path(kestrova.__file__).parent
    assert (package / "py.typed").exists()
    text = (package / "__init__.pyi").read_text()
    assert text == _stubs.render(), "stale stubs: python -m kestrova._stubs > python/kestrova/__init__.pyi"
    tree = ast.parse(text)
    defined = {node.name for node in tree.body if isinstance(node, (ast.FunctionDef, ast.ClassDef))}
    defined |= {node.target.id for node in tree.body if isinstance(node, ast.AnnAssign)}
    assert set(kestrova.__all__) <= defined
    rolling = next(n for n in tree.body if isinstance(n, ast.FunctionDef) and n.name == "rolling")
    assert ast.unparse(rolling.args.kwonlyargs[0]) == "count: int"
