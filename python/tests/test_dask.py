"""kestrova.dask on a local cluster of two worker processes: the rolling
history of a partitioned frame bit for bit kestrova.rolling's, whatever the
partitioning, and sweeps spread over the workers."""

import dask.dataframe as dd
import numpy as np
import pytest
from distributed import Client, LocalCluster

import kestrova
import kestrova.dask
from conftest import same_bits

PRICES = kestrova.builtin_prices().tail(420)


@pytest.fixture(scope="module")
def client():
    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None) as cluster:
        with Client(cluster) as c:
            yield c


def same_frame(a, b):
    return list(a.columns) == list(b.columns) and a.index.equals(b.index) and same_bits(a.to_numpy(), b.to_numpy())


def with_bad_bars(frame, rows):
    frame = frame.copy()
    for k, row in enumerate(rows):
        frame.iloc[row, k % 10] = (0.0, np.nan, -1.0)[k % 3]
    return frame


# (layer, pair, parameters, prices): partitions of 60 rows are shorter than
# the 99 bars a window reaches back at count 100.
CASES = [
    ("nd", None, dict(count=60), PRICES),
    ("signals", "EURJPY", dict(count=100, softening=0.05), PRICES),
    ("raw", None, dict(count=100, invalid="gap"), with_bad_bars(PRICES, [5, 59, 60, 61, 119, 200, 300, 301, 419])),
]


@pytest.mark.parametrize("layer,pair,params,prices", CASES, ids=[c[0] for c in CASES])
def test_rolling_on_partitions_is_kestrova_rolling_bit_for_bit(client, layer, pair, params, prices):
    whole = kestrova.rolling(layer, prices, pair=pair, **params)
    for partitions in (1, 3, 7):
        frame = dd.from_pandas(prices, npartitions=partitions)
        assert frame.npartitions == partitions
        lazy = kestrova.dask.rolling(layer, frame, pair=pair, **params)
        assert same_frame(lazy.compute(), whole), partitions


def test_rolling_refuses_bad_parameters_before_any_task_and_reports_failing_windows(client):
    with pytest.raises(kestrova.KestrovaError, match="status -13"):
        kestrova.dask.rolling("signals", dd.from_pandas(PRICES, npartitions=2), pair="EURUSD", softening=0.0)
    flat = PRICES.copy()
    flat.iloc[300:330] = 1.0
    lazy = kestrova.dask.rolling("nd", dd.from_pandas(flat, npartitions=3), count=20, mode=0, damping=0.0)
    with pytest.raises(kestrova.KestrovaError, match=f"ending {flat.index[319]}: status -7"):
        lazy.compute()


def test_a_sweep_on_the_cluster_is_the_sweep_on_one_machine(client):
    grid = {"softening": [0.1, 0.0, 0.3], "count": [50, 80]}
    remote = kestrova.dask.sweep("signals", PRICES, grid, client, pair="USDCHF")
    local = kestrova.sweep("signals", PRICES, grid, pair="USDCHF", processes=1)
    assert remote.columns.equals(local.columns) and remote.index.equals(local.index)
    assert same_bits(remote.to_numpy(), local.to_numpy())
    assert remote.attrs["errors"] == local.attrs["errors"] and list(remote.attrs["errors"]) == [(0.0, 50), (0.0, 80)]
    assert same_bits(kestrova.sweep("raw", PRICES, {"count": [40]}, client=client).to_numpy(),
                     kestrova.rolling("raw", PRICES, count=40).to_numpy())
