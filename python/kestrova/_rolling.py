"""The rolling history through the library's rolling exports, in chunks.

Each chunk is one rolling call over a run of windows (its `first` and
`bars`); Python gets control back between chunks, so Ctrl-C stops a long
run within a chunk's time and progress can be shown. Every window is
computed on its own trailing bars whatever the chunks, so the values are
bit for bit those of one call."""

import inspect
import os
import time

import numpy as np

from . import _native
from ._arrays import EXPORTS, python_name
from ._errors import KestrovaError
from ._progress import Progress

# Chunks are sized to take about this long; the first is a guess.
CHUNK_SECONDS = 0.25
# Enough windows per thread that starting the threads stays cheap.
WINDOWS_PER_THREAD = 100


def rolling_function(info):
    """The package's function for a layer's rolling export: "GetRolling"
    before the cluster export's name, the per-pair family's one export
    named for the whole family."""
    name = "GetRolling" + info["export"][len("Get"):] + ("Family" if info["command"] == "family" else "")
    return EXPORTS[python_name(name)]


def output_field(column_key):
    """The result field of a layer column ("USD" -> usd_index, "pair")."""
    return column_key.lower() + "_index" if column_key.isupper() else column_key


class Failure:
    """A failing window: the bar it ends on and the result of its call."""

    def __init__(self, bar, result):
        self.bar, self.result = bar, result


class RollingRun:
    """One layer's rolling history over the pair `arrays`: the outputs of
    every bar of [first, last] in the layer's column order, NaN at the
    failed windows, and the earliest failure (None when none failed)."""

    def __init__(self, info, values, arrays, first, last, threads=None, stop_at_failure=True, progress=None):
        self.function = rolling_function(info)
        self.count = values["count"]
        fields = self.function.result_type._fields[1:]
        self.outputs = [np.full(last + 1, np.nan) for _ in fields]
        taken = inspect.signature(self.function).parameters
        self.params = {k: v for k, v in values.items() if k in taken}
        self.arrays = arrays
        self.threads = 0 if threads is None else int(threads)
        self.failure = None
        self.failed = 0
        order = [fields.index(output_field(key)) for key in info["columns"]]
        self._run(first, last, stop_at_failure, Progress(info["export"], last - first + 1, "windows", progress))
        self.columns = [self.outputs[k][first:last + 1] for k in order]

    def _call(self, arrays, outputs, bars, first, threads):
        try:
            # threads 0 (one per processor) is the export's default, not a count to check
            chosen = {"threads": threads} if threads else {}
            self.function(*arrays, bars=bars, first=first, out=outputs, **chosen, **self.params)
            return 0.0
        except KestrovaError as e:
            return e.code

    def _run(self, first, last, stop_at_failure, progress):
        workers = self.threads if self.threads > 0 else (os.cpu_count() or 1)
        smallest = WINDOWS_PER_THREAD * workers
        size = smallest
        begin = first
        try:
            while begin <= last:
                end = min(begin + size, last + 1)
                started = time.perf_counter()
                if self._call(self.arrays, self.outputs, end, begin, self.threads) != 0.0:
                    self._failed_in(begin, end)
                    if stop_at_failure:
                        return
                elapsed = time.perf_counter() - started
                progress.update(end - first)
                begin = end
                size = int(min(max(size * CHUNK_SECONDS / max(elapsed, 1e-6), smallest), size * 4))
        finally:
            progress.close()

    def _failed_in(self, begin, end):
        """Records the windows of [begin, end) that failed (NaN at their bar)
        and, the first time, the earliest one with its own result."""
        failed = begin + np.flatnonzero(np.isnan(self.outputs[0][begin:end]))
        self.failed += len(failed)
        if self.failure is not None:
            return
        for bar in failed:
            result = self.window_result(int(bar))
            if result != 0.0:
                self.failure = Failure(int(bar), result)
                return

    def window_result(self, bar):
        """The result of the one window ending at `bar`."""
        start = bar - self.count + 1
        arrays = [a[start:bar + 1] for a in self.arrays]
        outputs = [np.empty(self.count) for _ in self.outputs]
        return self._call(arrays, outputs, self.count, self.count - 1, 1)


def describe(result):
    """A failing result as the tool words it ("status -3: ...")."""
    return _native.describe(result)
