"""Kestrova on Dask, for work past one machine: the rolling history of a
Dask DataFrame partitioned by time, and sweeps spread over a cluster.

Needs dask and distributed (Debian: python3-dask, python3-distributed),
imported only when this module is. Every worker needs the kestrova
package installed and the data where it can read it."""

from __future__ import annotations

import typing

try:
    import dask.dataframe as dd
    from dask import delayed
except ImportError as e:  # pragma: no cover - depends on the installation
    raise ImportError("kestrova.dask needs dask and distributed (Debian: python3-dask python3-distributed)") from e

import pandas as pd

from ._frames import _columns, _layer_request, layer_parameters, rolling as _rolling
from ._prices import bad_prices, checked_prices, pair_columns
from ._progress import Progress
from ._sweep import longest_first, run_cell


def _complete_tail(part, bars, invalid):
    """The last `bars` complete bars of a partition: those every pair has a
    valid price on (all bars, when bad prices are refused)."""
    if invalid == "gap" and len(part):
        part = part[~bad_prices(part[pair_columns(part)].to_numpy(dtype="float64")).any(axis=1)]
    return part.iloc[len(part) - bars:] if len(part) > bars else part


def _context(before, tail, bars):
    """The `bars` complete bars before a partition: those before the
    previous partition, then that partition's own."""
    joined = tail if before is None else pd.concat([before, tail])
    return joined.iloc[len(joined) - bars:] if len(joined) > bars else joined


def _partition(layer, context, part, pair, params, invalid, errors):
    """The rows of one partition, each window reaching back into the
    complete bars before it."""
    frame = part if context is None or not len(context) else pd.concat([context, part])
    skip = 0 if context is None else len(context)
    checked = checked_prices(frame, invalid)
    start = checked.index[skip] if skip < len(checked) else None
    if start is None:
        return _rolling(layer, frame.iloc[:0], pair=pair, invalid=invalid, errors=errors, **params)
    result = _rolling(layer, frame, pair=pair, start=start, invalid=invalid, errors=errors, progress=False,
                      **params)
    result.attrs.clear()  # attrs describe the whole run, not a piece of it
    return result


@layer_parameters
def rolling(layer: str, prices: dd.DataFrame, pair: str | None = None, *, threads: int = 1, invalid: str = "refuse",
            errors: str = "raise", **parameters) -> dd.DataFrame:
    """kestrova.rolling on a Dask DataFrame partitioned by time (increasing
    bar times across partitions): each partition is computed where it lies,
    with the count - 1 complete bars before it (with invalid="gap", bars on
    which every pair has a valid price, not rows), so the result is bit for
    bit kestrova.rolling's on the whole frame, whatever the partitioning. A
    lazy Dask DataFrame of the same columns; `threads` per task (default 1:
    Dask runs the partitions side by side)."""
    values = _layer_request(layer, pair, parameters, "kestrova.dask.rolling")  # refused before any task is made
    params = dict({k: v for k, v in parameters.items() if v is not None}, threads=threads)
    context_bars = values["count"] - 1
    parts = prices.to_delayed()
    outputs, before = [], None
    for k, part in enumerate(parts):
        outputs.append(delayed(_partition)(layer, before, part, pair, params, invalid, errors))
        if k + 1 < len(parts):
            before = delayed(_context)(before, delayed(_complete_tail)(part, context_bars, invalid), context_bars)
    meta = pd.DataFrame({c: pd.Series(dtype="float64") for c in _columns(layer, values)},
                        index=prices._meta.index[:0])
    divisions = prices.divisions if prices.known_divisions else None
    return dd.from_delayed(outputs, meta=meta, divisions=divisions, verify_meta=False)


def run_cells(client, layer, prices, cells, options, progress=None):
    """The cells of a sweep on a dask.distributed cluster: the prices sent to
    every worker once, one task a cell with one library thread."""
    from distributed import as_completed

    shared = client.scatter(prices, broadcast=True)
    order = longest_first(cells)
    futures = [client.submit(run_cell, layer, shared, cells[k], dict(options, threads=1, progress=False), pure=False)
               for k in order]
    where = {future.key: k for k, future in zip(order, futures)}
    results = [None] * len(cells)
    counter = Progress("sweep", len(cells), "cells", progress)
    try:
        for done, future in enumerate(as_completed(futures), 1):
            results[where[future.key]] = future.result()
            counter.update(done)
    except BaseException:
        client.cancel(futures)
        raise
    finally:
        counter.close()
    return results


def sweep(layer: str, prices: pd.DataFrame, grid: typing.Any, client: typing.Any, **options) -> pd.DataFrame:
    """kestrova.sweep on the cluster of `client` (a dask.distributed
    Client)."""
    from ._sweep import sweep as _sweep
    return _sweep(layer, prices, grid, client=client, **options)
