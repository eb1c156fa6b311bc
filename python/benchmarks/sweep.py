"""The same sweep on one process, on a process pool and on a local Dask
cluster, timed in one run (ratios to one process, one library thread).

    python benchmarks/sweep.py [WORKERS]      (default: 4)

Pin it (taskset -c 0-3) on a shared machine: the figures are ratios of one
run, not absolute times."""

import sys
import time

import numpy as np

import kestrova


def timed(label, run, base=None):
    started = time.perf_counter()
    frame = run()
    seconds = time.perf_counter() - started
    ratio = f"  x{base / seconds:.2f}" if base else ""
    print(f"{label:<44} {seconds:7.2f} s{ratio}", flush=True)
    return seconds, frame


def main():
    workers = int(sys.argv[1]) if len(sys.argv) > 1 else 4
    prices = kestrova.builtin_prices()
    grid = {"softening": [0.02, 0.05, 0.1, 0.2], "count": [100, 200, 300, 400]}
    sweep = lambda **how: kestrova.sweep("signals", prices, grid, pair="EURUSD", **how)  # noqa: E731
    print(f"signals EURUSD over {len(prices)} daily bars, {4 * 4} cells, {workers} workers")
    base, reference = timed("one process, one library thread per cell", lambda: sweep_serial(prices, grid))
    timed("one process, the library's threads", lambda: sweep(processes=1), base)
    _, pooled = timed(f"process pool of {workers}", lambda: sweep(processes=workers), base)
    from distributed import Client, LocalCluster
    with LocalCluster(n_workers=workers, threads_per_worker=1, processes=True, dashboard_address=None) as cluster:
        with Client(cluster) as client:
            client.run(lambda: None)  # the workers are up before the clock starts
            _, remote = timed(f"local Dask cluster of {workers} processes", lambda: sweep(client=client), base)
    same = all(np.array_equal(f.to_numpy().view(np.int64), reference.to_numpy().view(np.int64))
               for f in (pooled, remote))
    print("every result the same bits:", same)


def sweep_serial(prices, grid):
    from kestrova._sweep import assemble, grid_cells, run_cell
    cells = grid_cells(grid, "signals")
    options = dict(pair="EURUSD", threads=1, progress=False)
    return assemble("signals", prices, cells, [run_cell("signals", prices, c, options) for c in cells], "EURUSD",
                    list(grid))


if __name__ == "__main__":
    main()
