"""Every export as a function: the same bits as the C API called directly,
inputs never changed, out= honoured, failures raised."""

import ctypes
import inspect
import math

import numpy as np
import pytest

import kestrova
from kestrova import _native
from kestrova._arrays import python_name, snake_case
from conftest import same_bits, walks

N = 60  # elements of every series

# Arguments by parameter name, valid for every export that takes them.
SCALARS = {"start": 7, "end": 47, "count": 40, "bars": N, "first": 45, "threads": 2, "mode": 1, "width": 1.5,
           "damping": 0.1, "shift": 2.5, "scale": 1.5, "softening": 0.01, "channel": 3, "top": 1.0,
           "bottom": -1.0}
WRITTEN = {"product", "output", "usdIndex", "eurIndex", "gbpIndex", "chfIndex", "jpyIndex", "pair", "base",
           "quote", "energy", "series"}


def test_every_export_of_the_list_is_a_function_named_after_it():
    names = [e["name"] for e in _native.exports()]
    assert len(names) == len(set(names)) >= 27
    for e in _native.exports():
        function = getattr(kestrova, python_name(e["name"]))
        assert e["name"] in function.__doc__
        reads = [snake_case(n) for t, n in e["params"] if t == "series" and n not in WRITTEN - {"series"}]
        assert list(inspect.signature(function).parameters)[:len(reads)] == reads
    assert kestrova.smoothing is kestrova.EXPORTS["smoothing"]
    assert {"norm_range", "pair_corr_linear", "smoothing", "raw_cluster_indexes", "ndirht_signals",
            "rolling_nd_cluster_indexes", "norm_diff_index_eurusd"} <= set(kestrova.EXPORTS)


def c_call(library, export, arrays):
    """The export through ctypes on copies; returns its result and the
    arrays after the call."""
    types = {"int32": ctypes.c_int32, "double": ctypes.c_double}
    function = getattr(library, export["name"])
    function.restype = types[export["result"]]
    copies = {n: a.copy() for n, a in arrays.items()}
    arguments = []
    for kind, name in export["params"]:
        if kind == "series":
            arguments.append(copies[name].ctypes.data_as(ctypes.POINTER(ctypes.c_double)))
        else:
            arguments.append(types[kind](SCALARS[name]))
    return float(function(*arguments)), copies


@pytest.mark.parametrize("export", _native.exports(), ids=lambda e: e["name"])
def test_each_export_gives_the_c_apis_bits_and_leaves_its_inputs_alone(library, export):
    names = [n for _, n in export["params"]]
    prices = walks(N, seed=len(names) * 31 + export["ordinal"])
    arrays = {}
    for k, (kind, name) in enumerate(export["params"]):
        if kind == "series":
            arrays[name] = np.full(N, np.nan) if name in WRITTEN - {"series"} else prices[:, k % 10].copy()
    inputs = {n: a.copy() for n, a in arrays.items() if n not in WRITTEN - {"series"}}
    expected, after = c_call(library, export, arrays)

    function = getattr(kestrova, python_name(export["name"]))
    kwargs = {snake_case(n): SCALARS[n] for k, n in export["params"] if k != "series"}
    kwargs.update({snake_case(n): a for n, a in inputs.items()})
    try:
        result = function(**kwargs)
    except kestrova.KestrovaError as e:
        assert same_bits(e.code, expected) and e.meaning
        return
    assert same_bits(result.value, expected)
    for field, name in zip(result._fields[1:], [n for n in names if n in WRITTEN]):
        assert same_bits(getattr(result, field), after[name]), field
    for name, original in inputs.items():
        assert same_bits(kwargs[snake_case(name)], original), f"{name} was changed"


def test_out_receives_the_results_and_the_input_stays():
    x = walks(50, seed=1, count=1)[:, 0].copy()
    original = x.copy()
    buffer = np.zeros(50)
    r = kestrova.smoothing(x, out=buffer, width=2.0, damping=0.05)
    assert r.series is buffer and r.value == 50
    assert same_bits(x, original)
    assert same_bits(kestrova.smoothing(x, width=2.0, damping=0.05).series, buffer)
    # A window: elements outside it stay as they were in out=.
    product = np.full(50, 7.0)
    kestrova.pair_corr_linear(x, x[::-1].copy(), start=5, end=25, out=product)
    assert (product[:5] == 7.0).all() and (product[25:] == 7.0).all()
    with pytest.raises(ValueError, match="out= needs 5 arrays"):
        kestrova.raw_cluster_indexes(*walks(20, seed=2).T, out=[np.zeros(20)])


def test_statuses_raise_with_their_code_and_meaning():
    x = walks(40, seed=3, count=1)[:, 0].copy()
    cases = [
        (lambda: kestrova.smoothing(x, width=1.0, damping=0.0), -3, "damping"),
        (lambda: kestrova.smoothing(x, count=9), -2, "below 10"),
        (lambda: kestrova.norm_range(np.full(20, 2.0), 1.0, 0.0), -7, "normalised"),
        (lambda: kestrova.norm_to_true_max(x, start=30, end=20), -6, "ends before"),
        (lambda: kestrova.taylor_sum(x, shift=21.0), -10, "shift"),
        (lambda: kestrova.raw_cluster_indexes(*np.zeros((20, 10)).T), -111, "1/EURUSD with USDCHF"),
        (lambda: kestrova.rolling_ndirht_signals(*walks(30, seed=4).T, count=10, softening=0.0), -13, "softening"),
    ]
    for call, code, words in cases:
        with pytest.raises(kestrova.KestrovaError) as caught:
            call()
        assert caught.value.code == code and words in caught.value.meaning
        assert str(code) in str(caught.value)


def test_a_correlation_of_exactly_minus_one_is_a_value_not_a_status():
    ramp = np.arange(1.0, 21.0)
    assert kestrova.pair_corr_linear(ramp, -ramp).value == -1.0


def test_arrays_too_short_for_the_call_are_refused_before_the_library_runs():
    x = np.arange(1.0, 31.0)
    with pytest.raises(ValueError, match="needs 40"):
        kestrova.norm_to_true_max(x, start=0, end=40)
    with pytest.raises(ValueError, match="before the first element"):
        kestrova.norm_to_true_max(x, start=-5, end=15)
    pairs = list(walks(40, seed=5).T)
    pairs[0] = x
    with pytest.raises(ValueError, match="eurusd has 30 elements, the call needs 40"):
        kestrova.rolling_raw_cluster_indexes(*pairs, bars=40, count=10)
    with pytest.raises(ValueError, match="one-dimensional"):
        kestrova.smoothing(np.ones((20, 2)))


def test_out_arrays_must_be_distinct_from_each_other_and_the_inputs():
    pairs = [p.copy() for p in walks(30, seed=6).T]
    shared = np.zeros(30)
    cases = [
        ([shared] * 5, "out= array for eur_index shares memory with the out= array for usd_index"),
        ([np.zeros(30) for _ in range(4)] + [pairs[3]], "jpy_index shares memory with usdjpy"),
        ([np.zeros(60)[:30], np.zeros(30), np.zeros(30), np.zeros(30), np.zeros(60)[30:]], None),
    ]
    for out, message in cases:
        if message is None:
            kestrova.raw_cluster_indexes(*pairs, out=out)
            continue
        with pytest.raises(ValueError, match=message):
            kestrova.raw_cluster_indexes(*pairs, out=out)


def test_a_negative_raw_product_is_the_raw_layers_result_and_a_failure_above_it():
    # EURUSD negated over its first six bars: the shape correlations of its
    # blocks give a product of coefficients just below zero.
    levels = (1.1, 1.3, 0.95, 110.0, 0.85, 1.1, 130.0, 1.25, 150.0, 115.0)
    prices = [np.array([levels[k] * (1.0 + 0.01 * math.sin(0.7 * i + k)) for i in range(20)]) for k in range(10)]
    prices[0][:6] = -prices[0][:6]
    smoothing = {"mode": 0, "width": 0.0, "damping": 1.0}
    raw = kestrova.raw_cluster_indexes(*prices, **smoothing)
    assert -1.0 <= raw.value < 0.0
    assert not np.isnan(raw.usd_index).any()
    with pytest.raises(kestrova.KestrovaError):
        kestrova.nd_cluster_indexes(*prices, **smoothing)
    rolling = kestrova.rolling_raw_cluster_indexes(*prices, count=20, **smoothing)
    assert rolling.value == 0.0 and same_bits(rolling.usd_index[-1], raw.usd_index[-1])
