"""Parameter sweeps: one layer's rolling history for every cell of a grid
of parameters, on all cores, each cell failing on its own."""

from __future__ import annotations

import itertools
import math
import multiprocessing
import numbers
import os
import typing
import warnings
from functools import partial

import pandas as pd

from . import _native
from ._frames import LAYERS, PAIRS, rolling
from ._prices import checked_prices
from ._progress import Progress

def grid_cells(grid, layer):
    """The cells of a layer's grid, each a dict of parameters, in order: a dict of
    lists gives every combination (the last key varying fastest), a list of
    dicts its own dicts."""
    if isinstance(grid, dict):
        keys = list(grid)
        for key in keys:
            if isinstance(grid[key], (str, bytes)) or not hasattr(grid[key], "__iter__"):
                raise TypeError(f"grid[{key!r}] must be a list of values, not {grid[key]!r}")
        cells = [dict(zip(keys, values)) for values in itertools.product(*(list(grid[k]) for k in keys))]
    else:
        cells = [dict(cell) for cell in grid]
    if layer not in LAYERS:
        raise ValueError(f"layer must be one of {', '.join(LAYERS)}, not {layer!r}")
    # What a grid may vary: the layer's parameters and the pair.
    takes = ["pair"] + [p for p in LAYERS[layer]["params"] if p != "channel"]
    for cell in cells:
        for key in cell:
            if key not in takes:
                raise TypeError(f"sweep() cannot vary {key!r}: the {layer} layer's grid takes {', '.join(takes)}")
    if not cells:
        raise ValueError("the grid has no cells")
    return cells


def _cell_columns(layer, pair):
    """The column names of a layer's output for `pair`, or the layer's own
    names where the pair is unknown (for a cell that failed)."""
    found = _native.pair_in_name(str(pair)) if pair is not None else -1
    if found < 0:
        return list(LAYERS[layer]["columns"])
    names = {"pair": PAIRS[found], "base": PAIRS[found][:3], "quote": PAIRS[found][3:]}
    return [names.get(c, c) for c in LAYERS[layer]["columns"]]


def longest_first(cells):
    """The cells' positions, those with the longest windows first, so that
    the last cells to start are short and no worker is left with a long
    one at the end."""
    default = _native.defaults()["count"]

    def count(cell):
        value = cell.get("count", default)
        return value if isinstance(value, numbers.Real) and math.isfinite(value) else default

    return sorted(range(len(cells)), key=lambda k: -count(cells[k]))


def run_cell(layer, prices, cell, options):
    """One cell: (frame, None, warnings) or, when it fails, (None, its
    error's message, warnings). Never raises for the cell's own values."""
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        try:
            frame = rolling(layer, prices, **{**options, **cell})
            return frame, None, [str(w.message) for w in caught]
        except Exception as e:  # whatever a cell's values cause stays in that cell
            return None, f"{type(e).__name__}: {e}", [str(w.message) for w in caught]


_WORKER_PRICES = None


def _worker_start(prices):
    global _WORKER_PRICES
    _WORKER_PRICES = prices


def _worker_cell(layer, options, work):
    k, cell = work
    return k, run_cell(layer, _WORKER_PRICES, cell, options)


def assemble(layer, prices, cells, results, pair, levels):
    """One DataFrame of every cell's columns under the cell's parameters
    (one column level per parameter swept, then the layer's column);
    attrs["errors"] maps each failed cell's key to its error."""
    defaults = dict(_native.defaults(), pair=pair)
    frames, errors, notes = {}, {}, {}
    for cell, (frame, error, caught) in zip(cells, results):
        key = tuple(cell.get(level, defaults.get(level)) for level in levels)
        if error is not None:
            errors[key] = error
            frame = pd.DataFrame(columns=_cell_columns(layer, cell.get("pair", pair)), index=prices.index[:0],
                                 dtype="float64")
        if caught:
            notes[key] = caught
        frames[key] = frame
    # Column keys built directly: concat's keys= refuses a NaN among them.
    labelled = []
    for key, frame in frames.items():
        frame = frame.copy(deep=False)
        frame.columns = pd.MultiIndex.from_tuples([key + (c,) for c in frame.columns], names=levels + ["column"])
        labelled.append(frame)
    result = pd.concat(labelled, axis=1)
    result.attrs.update(layer=layer, version=_native.version, errors=errors, warnings=notes)
    return result


def sweep(layer: str, prices: pd.DataFrame,
          grid: dict[str, typing.Sequence[typing.Any]] | typing.Sequence[dict[str, typing.Any]],
          pair: str | None = None, start: typing.Any = None, end: typing.Any = None, invalid: str = "refuse",
          errors: str = "raise", processes: int | None = None, client: typing.Any = None,
          progress: bool | None = None) -> pd.DataFrame:
    """The rolling history of `layer` for every cell of `grid` (a dict of
    lists of parameter values, or a list of dicts; the parameters of
    rolling() and the pair), as one DataFrame: the columns are indexed by
    the parameters swept, one level each, then the layer's column. Rows are
    the bars any cell computed (NaN where a cell has no row).

    A cell whose value is refused or whose run fails is NaN throughout, its
    error in attrs["errors"] under the cell's key; the other cells are
    computed as ever. Cells run in a pool of `processes` worker processes
    (default: one per core, one library thread each; 1 runs them here with
    the library's threads), or with `client` (a dask.distributed Client) on
    its cluster. Every cell's values are bit for bit those of rolling()."""
    cells = grid_cells(grid, layer)
    checked_prices(prices, invalid)  # bad prices are every cell's error: refused here, once
    levels = list(dict.fromkeys(key for cell in cells for key in cell))
    options = dict(pair=pair, start=start, end=end, invalid=invalid, errors=errors)
    if client is not None:
        from .dask import run_cells
        results = run_cells(client, layer, prices, cells, options, progress)
    else:
        results = _run_cells(layer, prices, cells, options, processes, progress)
    return assemble(layer, prices, cells, results, pair, levels)


def _run_cells(layer, prices, cells, options, processes, progress):
    counter = Progress("sweep", len(cells), "cells", progress)
    workers = min(processes or os.cpu_count() or 1, len(cells))
    results = [None] * len(cells)
    try:
        if workers <= 1:
            for k, cell in enumerate(cells):
                results[k] = run_cell(layer, prices, cell, dict(options, progress=False))
                counter.update(k + 1)
            return results
        work = [(k, cells[k]) for k in longest_first(cells)]
        options = dict(options, threads=1, progress=False)
        pool = multiprocessing.Pool(workers, initializer=_worker_start, initargs=(prices,))
        try:
            for done, (k, result) in enumerate(pool.imap_unordered(partial(_worker_cell, layer, options), work), 1):
                results[k] = result
                counter.update(done)
            pool.close()
        finally:
            # After Ctrl-C (or any error here) the cells still running are
            # stopped, not waited for.
            pool.terminate()
            pool.join()
        return results
    finally:
        counter.close()
