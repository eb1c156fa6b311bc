"""Kestrova for Python: the currency cluster library on numpy arrays and
pandas DataFrames, with the same numbers as the DLL and the tool.

- One function per export of the library, on float64 arrays, named after
  it (smoothing, norm_range, pair_corr_linear, raw_cluster_indexes,
  nd_cluster_indexes, rolling_nd_cluster_indexes, ...): see EXPORTS.
- read_history, read_csv, builtin_prices: the tool's readers.
- rolling, window: a cluster layer's rolling history or one window, as
  DataFrames with the tool's columns.
- plot: a chart of such a frame (matplotlib).
- sweep: a layer's rolling history over a grid of parameters, on all
  cores (or a Dask cluster: kestrova.dask).

Library statuses raise KestrovaError (code, meaning); unusable input
raises InputError. docs/python.md has a worked example.
"""

from . import _native
from ._arrays import EXPORTS
from ._errors import InputError, KestrovaError, KestrovaWarning
from ._frames import CURRENCIES, LAYERS, PAIRS, builtin_prices, read_csv, read_history, rolling, window
from ._plot import plot
from ._sweep import sweep

globals().update(EXPORTS)

__version__ = _native.version
__all__ = (["KestrovaError", "KestrovaWarning", "InputError", "PAIRS", "CURRENCIES", "LAYERS", "EXPORTS", "read_history",
            "read_csv", "builtin_prices", "rolling", "window", "plot", "sweep"] + sorted(EXPORTS))
