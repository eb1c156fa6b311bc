"""Prices as pandas DataFrames, and the cluster layers over them: the tool's
readers and the tool's layer runs (the library's rolling exports), bound."""

import numpy as np
import pandas as pd

from . import _native
from ._errors import KestrovaError

LAYERS = {layer["command"]: layer for layer in _native.layers()}
PAIRS = tuple(_native.pair_names)
CURRENCIES = tuple(_native.currency_names)


def _frame(times, values, columns, source=None, note=None):
    index = pd.DatetimeIndex(pd.to_datetime(np.asarray(times, dtype=np.int64), unit="s"), name="time")
    frame = pd.DataFrame(np.asarray(values), index=index, columns=list(columns))
    if source is not None:
        frame.attrs["source"] = source
    if note is not None:
        frame.attrs["note"] = note
    return frame


def _prices(csv="", history="", price="close", period=None):
    times, values, source, note = _native.load_prices(str(csv), str(history), price, period or "")
    return _frame(times, values, PAIRS, source, note)


def read_history(path, price="close", period=None):
    """The ten pairs from a folder of terminal history exports (one CSV per
    symbol, named after its pair with any broker prefix or suffix), aligned
    on the bar times all ten have, as the tool reads them. `price` is close,
    open, high, low or typical; `period` (M1 ... MN1) picks the files of that
    timeframe. The DataFrame has a DatetimeIndex and the columns EURUSD ...
    CHFJPY; attrs["note"] says what was read and dropped. Raises InputError
    naming the file, line and column of bad input."""
    return _prices(history=path, price=price, period=period)


def read_csv(path):
    """The ten pairs from a wide CSV (a bar time column and the ten pair
    columns, by header name), as the tool reads it. Raises InputError."""
    return _prices(csv=path)


def builtin_prices():
    """The daily prices shipped with the library (1999 to 2024), as the tool
    uses them when given no input."""
    return _prices()


def _layer_request(layer, pair, params):
    if layer not in LAYERS:
        raise ValueError(f"layer must be one of {', '.join(LAYERS)}, not {layer!r}")
    info = LAYERS[layer]
    values = dict(_native.defaults())
    values.update({k: v for k, v in params.items() if v is not None})
    if info["takes_pair"]:
        if pair is None:
            raise ValueError(f"the {layer} layer needs a pair (one of {', '.join(PAIRS)})")
        found = _native.pair_in_name(str(pair))
        if found < 0:
            raise ValueError(f"unknown pair {pair!r}: expected one of {', '.join(PAIRS)}")
        values["channel"] = found + 1
    elif pair is not None:
        raise ValueError(f"the {layer} layer takes no pair")
    values["count"] = int(values["count"])
    values["mode"] = int(values["mode"])
    status = _native.check_layer(layer, values)
    if status:
        raise KestrovaError(status, _native.meaning(status),
                            f"{_export_name(layer, values)}: status {status}: {_native.meaning(status)}")
    return values


def _export_name(layer, values):
    info = LAYERS[layer]
    return info["export"] + (PAIRS[values["channel"] - 1] if layer == "family" else "")


def _price_arrays(prices):
    if not isinstance(prices, pd.DataFrame):
        raise TypeError("prices must be a DataFrame with a DatetimeIndex and the columns EURUSD ... CHFJPY")
    missing = [p for p in PAIRS if p not in prices.columns]
    if missing:
        raise ValueError(f"prices lack the columns {', '.join(missing)}")
    index = pd.DatetimeIndex(prices.index)
    times = index.values.astype("datetime64[s]").astype(np.int64)
    return times, np.ascontiguousarray(prices[list(PAIRS)].to_numpy(dtype=np.float64))


def _bar_at_or_before(index, when):
    at = index.searchsorted(pd.Timestamp(when), side="right") - 1
    if at < 0:
        raise ValueError(f"no bar at or before {when}")
    return int(at)


def _run(layer, prices, values, first, last, threads, window):
    times, arrays = _price_arrays(prices)
    result = _native.run_layer(layer, values, times, arrays, first, last, threads, window)
    if not result[0]:
        _, bar, code, message = result
        error = KestrovaError(code, _native.meaning(code), message)
        error.time = prices.index[bar]
        raise error
    _, row_times, names, values_ = result
    return _frame(row_times, values_, names)


def rolling(layer, prices, pair=None, count=None, mode=None, width=None, damping=None, shift=None, scale=None,
            softening=None, threads=None, start=None, end=None):
    """The rolling history of a cluster layer ("raw", "nd", "pair", "family",
    "signals"): for every bar from the count-th on (and from `start`, up to
    `end`, when given), the layer over the `count` bars ending there, on
    fresh copies of the prices, keeping that bar's values: what an indicator
    showed at each bar, without look-ahead, bit for bit the tool's output.
    The layer parameters default to the tool's; `threads` (default: the
    library's choice, all cores for long runs) never changes a value. The
    DataFrame is indexed by bar time with the tool's column names. Raises
    KestrovaError for a refused parameter or a failing window (`.time` is
    the bar its window ends on)."""
    values = _layer_request(layer, pair, dict(count=count, mode=mode, width=width, damping=damping, shift=shift,
                                              scale=scale, softening=softening))
    index = pd.DatetimeIndex(prices.index)
    last = _bar_at_or_before(index, end) if end is not None else len(index) - 1
    first = int(index.searchsorted(pd.Timestamp(start), side="left")) if start is not None else 0
    first = max(first, values["count"] - 1)
    if first > last:
        return _frame([], np.empty((0, len(LAYERS[layer]["columns"]))), _columns(layer, values))
    return _run(layer, prices, values, first, last, 0 if threads is None else int(threads), False)


def window(layer, prices, pair=None, count=None, mode=None, width=None, damping=None, shift=None, scale=None,
           softening=None, to=None):
    """One call of a layer over the last `count` bars (or those ending at the
    bar at or before `to`): every value of that window, as the layer returns
    it on that bar. Same parameters and columns as rolling()."""
    values = _layer_request(layer, pair, dict(count=count, mode=mode, width=width, damping=damping, shift=shift,
                                              scale=scale, softening=softening))
    index = pd.DatetimeIndex(prices.index)
    last = _bar_at_or_before(index, to) if to is not None else len(index) - 1
    if last + 1 < values["count"]:
        raise ValueError(f"{last + 1} bars up to {index[last]}, fewer than count {values['count']}")
    return _run(layer, prices, values, last, last, 1, True)


def _columns(layer, values):
    pair = PAIRS[values["channel"] - 1]
    names = {"pair": pair, "base": pair[:3], "quote": pair[3:], "energy": "energy"}
    return [names.get(c, c) for c in LAYERS[layer]["columns"]]
