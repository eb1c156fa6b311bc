"""Prices as pandas DataFrames, and the cluster layers over them: the tool's
readers and the tool's layer runs (the library's rolling exports), bound."""

from __future__ import annotations

import datetime
import inspect
import os
import re
import typing
import warnings

import numpy as np
import pandas as pd

from . import _native
from ._checks import KINDS, checked_scalar, parameter_help
from ._errors import InputError, KestrovaError, KestrovaWarning
from ._prices import INVALID, checked_prices
from ._rolling import RollingRun, describe

LAYERS = {layer["command"]: layer for layer in _native.layers()}
PAIRS = tuple(_native.pair_names)
CURRENCIES = tuple(_native.currency_names)
ERRORS = ("raise", "nan")


def _frame(times, values, columns, source=None, note=None):
    index = pd.DatetimeIndex(pd.to_datetime(np.asarray(times, dtype=np.int64), unit="s"), name="time")
    frame = pd.DataFrame(np.asarray(values), index=index, columns=list(columns))
    if source is not None:
        frame.attrs["source"] = source
    if note is not None:
        frame.attrs["note"] = note
    return frame


def _path(path):
    """A path as the readers take it: str or os.PathLike, `~` expanded."""
    return os.path.expanduser(os.fspath(path))


# The tool's options the readers' messages name, and what they are here.
_OPTION_WORDS = (("--period", "period="), ("--history reads", "read_history reads"))


def _python_words(error):
    """The readers' message with the tool's options as this package's
    arguments and functions."""
    message = str(error)
    for option, words in _OPTION_WORDS:
        message = message.replace(option, words)
    return InputError(message)


def _reading(csv="", history="", price="close", period=None, invalid="refuse", text=None):
    try:
        times, values, source, note = _native.load_prices(csv, history, price, period or "", invalid, text)
    except InputError as e:
        raise _python_words(e) from None
    return _frame(times, values, PAIRS, source, note)


def read_history(path: str | os.PathLike, price: str = "close", period: str | None = None,
                 invalid: str = "refuse") -> pd.DataFrame:
    """The ten pairs from a folder of terminal history exports (one CSV per
    symbol, named after its pair with any broker prefix or suffix) or from a
    server folder of the terminal's own history (history/<server>, files
    EURUSD60.hst), aligned on the bar times all ten have, as the tool reads
    them. `path` is a str or path-like, `~` expanded; `price` is close,
    open, high, low or typical; `period` (M1 ... MN1) picks the files of
    that timeframe (a .hst file's header states it). The DataFrame has a
    DatetimeIndex and the columns EURUSD ... CHFJPY; attrs["note"] says what
    was read and dropped. Raises InputError naming the file, line and column
    (or byte) of bad input; with invalid="gap" a bar with a bad price (not a
    positive finite number, or an open or close outside its [low, high]) is
    instead left out as a bar that pair lacks, named in the note."""
    return _reading(history=_path(path), price=price, period=period, invalid=invalid)


def read_csv(path: str | os.PathLike | typing.IO, invalid: str = "refuse") -> pd.DataFrame:
    """The ten pairs from a wide CSV (a bar time column and the ten pair
    columns, by header name), as the tool reads it: a path (`~` expanded)
    or a file-like object open for reading (text or bytes). Raises
    InputError naming the line and column of bad input; with invalid="gap"
    a bar with a price that is not a positive finite number is left out,
    named in attrs["note"]."""
    if hasattr(path, "read"):
        text = path.read()
        return _reading(csv=str(getattr(path, "name", "<stream>")), invalid=invalid,
                        text=text if isinstance(text, bytes) else text.encode("utf-8"))
    return _reading(csv=_path(path), invalid=invalid)


def builtin_prices() -> pd.DataFrame:
    """The daily prices shipped with the library (1999 to 2024), as the tool
    uses them when given no input."""
    return _reading()


# Every layer parameter but the pair's channel, in the layer table's order.
LAYER_PARAMETERS = tuple(dict.fromkeys(p for info in LAYERS.values() for p in info["params"] if p != "channel"))


def layer_parameters(function):
    """`function`'s signature with the layer parameters, keyword-only with
    the table's defaults, in place of its **parameters."""
    signature = inspect.signature(function)
    items = [p for p in signature.parameters.values() if p.kind is not inspect.Parameter.VAR_KEYWORD]
    at = next(k for k, p in enumerate(items) if p.kind is inspect.Parameter.KEYWORD_ONLY)
    defaults = _native.defaults()
    added = [inspect.Parameter(name, inspect.Parameter.KEYWORD_ONLY, default=defaults[name],
                               annotation={"int32": "int", "double": "float"}[KINDS[name]])
             for name in LAYER_PARAMETERS]
    function.__signature__ = signature.replace(parameters=items[:at] + added + items[at:])
    function.__doc__ += ("\n\n    Layer parameters (each layer takes those of its own):\n" +
                         parameter_help(LAYER_PARAMETERS))
    return function


def _layer_request(layer, pair, params, where="rolling"):
    """The parameters of a layer call, from those given (None: the
    default): refused with a TypeError for a parameter the layer does not
    take, checked by the parameter table, then by the layer's own checks."""
    if layer not in LAYERS:
        raise ValueError(f"layer must be one of {', '.join(LAYERS)}, not {layer!r}")
    info = LAYERS[layer]
    takes = [p for p in info["params"] if p != "channel"]
    for name in params:
        if name not in takes:
            if name in LAYER_PARAMETERS:
                raise TypeError(f"{where}(): the {layer} layer takes no {name} (it takes {', '.join(takes)})")
            raise TypeError(f"{where}() got an unexpected keyword argument {name!r}")
    values = dict(_native.defaults())
    values.update({k: checked_scalar(f"{where}()", k, v) for k, v in params.items() if v is not None})
    if info["takes_pair"]:
        if pair is None:
            raise ValueError(f"the {layer} layer needs a pair (one of {', '.join(PAIRS)})")
        found = _native.pair_in_name(str(pair))
        if found < 0:
            raise ValueError(f"unknown pair {pair!r}: expected one of {', '.join(PAIRS)}")
        values["channel"] = found + 1
    elif pair is not None:
        raise ValueError(f"the {layer} layer takes no pair")
    status = _native.check_layer(layer, values)
    if status:
        raise KestrovaError(status, _native.meaning(status),
                            f"{_export_name(layer, values)}: status {status}: {_native.meaning(status)}")
    return values


def _export_name(layer, values):
    info = LAYERS[layer]
    return info["export"] + (PAIRS[values["channel"] - 1] if layer == "family" else "")


_DATE = re.compile(r"\s*\d{4}[-.]\d{1,2}[-.]\d{1,2}\s*")


def _timestamp(when, index, name):
    """`when` as a time on the index's clock, and whether it is a date
    alone (which stands for the whole day, as in the tool)."""
    day = (isinstance(when, str) and _DATE.fullmatch(when) is not None) or \
          (isinstance(when, datetime.date) and not isinstance(when, datetime.datetime))
    try:
        stamp = pd.Timestamp(when.replace(".", "-") if day and isinstance(when, str) else when)
    except (TypeError, ValueError) as e:
        raise ValueError(f"{name}={when!r} is not a time ({e})") from None
    if index.tz is not None and stamp.tz is None:
        stamp = stamp.tz_localize(index.tz)
    elif index.tz is None and stamp.tz is not None:
        raise ValueError(f"{name}={when!r} has a time zone and the bar times have none")
    return stamp, day


def _first_at_or_after(index, when, name):
    stamp, _ = _timestamp(when, index, name)
    return int(index.searchsorted(stamp, side="left"))


def _last_at_or_before(index, when, name):
    """The last bar at or before `when`, or of that day for a date alone."""
    stamp, day = _timestamp(when, index, name)
    at = (index.searchsorted(stamp + pd.Timedelta(days=1), side="left") if day
          else index.searchsorted(stamp, side="right")) - 1
    if at < 0:
        raise ValueError(f"no bar at or before {name}={when!r} (the first is {index[0] if len(index) else 'none'})")
    return int(at)


def _check_errors(errors):
    if errors not in ERRORS:
        raise ValueError(f"errors must be 'raise' or 'nan', not {errors!r}")


def _failure(layer, values, checked, bar, result):
    message = (f"{_export_name(layer, values)} on the {values['count']} bars ending {checked.index[bar]}: "
               f"{describe(result)}")
    error = KestrovaError(result, _native.meaning(result), message)
    error.bar, error.time = bar, checked.index[bar]
    return error


def _labelled(frame, layer, values, prices, checked, invalid):
    """attrs saying what the frame is: the layer, its parameters, the
    library version and the input's span."""
    info = LAYERS[layer]
    frame.attrs.update(layer=layer, pair=PAIRS[values["channel"] - 1] if info["takes_pair"] else None,
                       parameters={p: values[p] for p in info["params"] if p != "channel"},
                       version=_native.version, invalid=invalid,
                       span=(prices.index[0], prices.index[-1]) if len(prices.index) else None)
    if checked.dropped:
        frame.attrs["dropped"] = checked.dropped
    return frame


@layer_parameters
def rolling(layer: str, prices: pd.DataFrame, pair: str | None = None, *, threads: int | None = None,
            start: str | datetime.date | pd.Timestamp | None = None,
            end: str | datetime.date | pd.Timestamp | None = None, invalid: str = "refuse", errors: str = "raise",
            progress: bool | None = None, **parameters) -> pd.DataFrame:
    """The rolling history of a cluster layer ("raw", "nd", "pair", "family",
    "signals"): for every bar from the count-th on (and from `start`, up to
    `end`, when given; a date alone is the whole day), the layer over the
    `count` bars ending there, on fresh copies of the prices, keeping that
    bar's values: what an indicator showed at each bar, without look-ahead,
    bit for bit the tool's output.

    `prices` is a DataFrame with increasing unique bar times (a
    DatetimeIndex, any time zone or resolution) and the ten pair columns,
    matched by name as the readers match them; a price that is not a
    positive finite number raises ValueError naming its column and bar, or
    with invalid="gap" leaves that bar out. The layer parameters default to
    the tool's; `threads` (default: the library's choice, all cores for long
    runs) never changes a value. The DataFrame has the input's own index
    (name and time zone kept) at the bars computed and the tool's column
    names; attrs name the layer, parameters, version and input span.

    A failing window raises KestrovaError with its cause (`.bar`, `.time`:
    the bar it ends on); errors="nan" instead leaves NaN at every failed bar
    and warns once (KestrovaWarning). progress=True shows a counter on
    standard error (by default shown in a terminal or notebook once a run
    takes a few seconds). Ctrl-C stops a run within about a second."""
    values = _layer_request(layer, pair, parameters, "rolling")
    _check_errors(errors)
    if threads is not None:
        threads = checked_scalar("rolling()", "threads", threads)
    checked = checked_prices(prices, invalid)
    index = checked.index
    last = _last_at_or_before(index, end, "end") if end is not None else len(index) - 1
    first = _first_at_or_after(index, start, "start") if start is not None else 0
    first = max(first, values["count"] - 1)
    columns = _columns(layer, values)
    if first > last:
        frame = pd.DataFrame(np.empty((0, len(columns))), index=index[:0], columns=columns)
        return _labelled(frame, layer, values, prices, checked, invalid)
    run = RollingRun(LAYERS[layer], values, checked.arrays, first, last, threads, errors == "raise", progress)
    if run.failure is not None:
        error = _failure(layer, values, checked, run.failure.bar, run.failure.result)
        if errors == "raise":
            raise error
        warnings.warn(f"{run.failed} of {last - first + 1} windows failed (NaN there); the first: {error}",
                      KestrovaWarning, stacklevel=2)
    frame = pd.DataFrame(dict(zip(columns, run.columns)), index=index[first:last + 1], columns=columns)
    return _labelled(frame, layer, values, prices, checked, invalid)


@layer_parameters
def window(layer: str, prices: pd.DataFrame, pair: str | None = None, *,
           to: str | datetime.date | pd.Timestamp | None = None, invalid: str = "refuse", errors: str = "raise",
           **parameters) -> pd.DataFrame:
    """One call of a layer over the last `count` bars (or those ending at the
    bar at or before `to`; a date alone is the whole day): every value of
    that window, as the layer returns it on that bar. Same parameters,
    checks and columns as rolling(); with errors="nan" a failing window
    gives NaN rows and a warning."""
    values = _layer_request(layer, pair, parameters, "window")
    _check_errors(errors)
    checked = checked_prices(prices, invalid)
    index = checked.index
    last = _last_at_or_before(index, to, "to") if to is not None else len(index) - 1
    count = values["count"]
    if last + 1 < count:
        raise ValueError(f"{last + 1} bars up to {index[last] if len(index) else 'the start'}, "
                         f"fewer than count {count}")
    bars = slice(last - count + 1, last + 1)
    result = _native.run_window(layer, values, np.column_stack([a[bars] for a in checked.arrays]))
    columns = _columns(layer, values)
    if result[0]:
        table = result[2]
    else:
        error = _failure(layer, values, checked, last, result[1])
        if errors == "raise":
            raise error
        warnings.warn(f"the window failed (NaN throughout): {error}", KestrovaWarning, stacklevel=2)
        table = np.full((count, len(columns)), np.nan)
    frame = pd.DataFrame(table, index=index[bars], columns=columns)
    return _labelled(frame, layer, values, prices, checked, invalid)


def _columns(layer, values):
    pair = PAIRS[values["channel"] - 1]
    names = {"pair": pair, "base": pair[:3], "quote": pair[3:], "energy": "energy"}
    return [names.get(c, c) for c in LAYERS[layer]["columns"]]
