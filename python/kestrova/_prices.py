"""Prices given as a DataFrame, checked as the readers check a file: bar
times that increase, one price per pair and bar, every price a positive
finite number. A frame that fails is refused with the column and the first
bar at fault, never computed on in the wrong order or with a bad price."""

import numpy as np
import pandas as pd

from . import _native

PAIRS = tuple(_native.pair_names)
INVALID = ("refuse", "gap")


def bad_prices(values):
    """Where `values` (an array of prices) holds a price the readers would
    not take (not a positive finite number): their own rule."""
    return _native.unusable_prices(np.asarray(values, dtype=np.float64))


class CheckedPrices:
    """The ten pair series of a checked frame, oldest first: `index` (the
    frame's own, of the bars kept), `arrays` (one C-contiguous float64 array
    per pair, in pair order) and `dropped` (bars left out by invalid="gap")."""

    def __init__(self, index, arrays, dropped):
        self.index, self.arrays, self.dropped = index, arrays, dropped

    def __len__(self):
        return len(self.index)


def pair_columns(frame, name="prices"):
    """The frame's column of each pair, matched as the readers match
    headers and symbols (any case, "EUR/USD", "EURUSDm"); others are
    ignored."""
    found = {}
    for column in frame.columns:
        pair = _native.column_pair(str(column))
        if pair < 0:
            continue
        if pair in found:
            raise ValueError(f"{name}: columns {found[pair]!r} and {column!r} are both {PAIRS[pair]}")
        found[pair] = column
    missing = [p for k, p in enumerate(PAIRS) if k not in found]
    if missing:
        raise ValueError(f"{name} lack the column(s) {', '.join(missing)} (columns are matched by pair name in "
                         f"any case, such as EURUSD, eur/usd or EURUSDm)")
    return [found[k] for k in range(len(PAIRS))]


def _bar(index, at):
    return f"bar {at} ({index[at]})"


def check_index(index, name="prices"):
    """Refuses bar times that are not datetimes, not increasing or not
    unique, naming the first bar at fault."""
    if not isinstance(index, pd.DatetimeIndex):
        raise ValueError(f"{name}: the index must hold the bar times (a DatetimeIndex), not a "
                         f"{type(index).__name__}: set it with prices.set_index(...) or "
                         f"prices.index = pd.to_datetime(...)")
    if len(index) and index.hasnans:
        raise ValueError(f"{name}: bar {int(np.flatnonzero(index.isna())[0])} has no time (NaT)")
    steps = np.diff(index.asi8)
    wrong = np.flatnonzero(steps <= 0)
    if len(wrong):
        at = int(wrong[0]) + 1
        if steps[at - 1] == 0:
            raise ValueError(f"{name}: {_bar(index, at)} repeats the time of bar {at - 1}: bar times must be "
                             f"unique (prices[~prices.index.duplicated()] keeps the first of each)")
        raise ValueError(f"{name}: {_bar(index, at)} comes before bar {at - 1} ({index[at - 1]}): bar times "
                         f"must increase (prices.sort_index() sorts them)")


def checked_prices(prices, invalid="refuse", name="prices"):
    """The checked pair series of `prices`, a DataFrame. With
    invalid="refuse" a bad price raises ValueError naming its column and
    bar; with invalid="gap" a bar where any pair has one is a bar the pairs
    do not share, left out as the readers leave it out."""
    if isinstance(prices, pd.Series):
        raise TypeError(f"{name} must be a DataFrame with the ten pair columns, not a Series")
    if not isinstance(prices, pd.DataFrame):
        raise TypeError(f"{name} must be a DataFrame with a DatetimeIndex and the columns EURUSD ... CHFJPY, "
                        f"not {type(prices).__name__}")
    if invalid not in INVALID:
        raise ValueError(f"invalid must be 'refuse' or 'gap', not {invalid!r}")
    columns = pair_columns(prices, name)
    check_index(prices.index, name)
    arrays = []
    for column in columns:
        try:
            arrays.append(np.ascontiguousarray(prices[column].to_numpy(dtype=np.float64)))
        except (TypeError, ValueError) as e:
            raise ValueError(f"{name}: column {column!r} does not hold numbers ({e})") from None
    # One pair at a time: a long history is not copied again.
    bad = [bad_prices(a) for a in arrays]
    rows = np.logical_or.reduce(bad)
    if not rows.any():
        return CheckedPrices(prices.index, arrays, 0)
    if invalid == "refuse":
        at = int(np.flatnonzero(rows)[0])
        pair = next(k for k, b in enumerate(bad) if b[at])
        raise ValueError(f"{name}: column {columns[pair]!r} at {_bar(prices.index, at)}: {arrays[pair][at]!r} is "
                         f"not a price: expected a positive finite number (invalid='gap' leaves such bars out)")
    keep = ~rows
    return CheckedPrices(prices.index[keep], [np.ascontiguousarray(a[keep]) for a in arrays], int(rows.sum()))
