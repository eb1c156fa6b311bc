"""Research at scale on one machine: everything pickles, sweeps where a bad
value fails only its own cell, runs that stop on Ctrl-C and show progress."""

import pickle
import signal
import subprocess
import sys
import textwrap

import numpy as np
import pytest

import kestrova
from kestrova import _progress
from conftest import same_bits

PRICES = kestrova.builtin_prices().tail(500)


def test_functions_results_and_errors_survive_pickling():
    x = np.linspace(1.0, 2.0, 40)
    for function in list(kestrova.EXPORTS.values()) + [kestrova.rolling, kestrova.window, kestrova.sweep]:
        assert pickle.loads(pickle.dumps(function)) is function
    result = kestrova.smoothing(x, width=1.5, damping=0.1)
    back = pickle.loads(pickle.dumps(result))
    assert type(back) is type(result) and back.value == result.value and same_bits(back.series, result.series)
    with pytest.raises(kestrova.KestrovaError) as caught:
        kestrova.window("signals", PRICES, pair="EURUSD", softening=0.0)
    flat = PRICES.copy()
    flat.iloc[100:130] = 1.0
    with pytest.raises(kestrova.KestrovaError) as failed:
        kestrova.rolling("nd", flat, count=20, mode=0, damping=0.0)
    with pytest.raises(kestrova.InputError) as unreadable:
        kestrova.read_csv("/nonexistent.csv")
    for error in (caught.value, failed.value, unreadable.value):
        back = pickle.loads(pickle.dumps(error))
        assert type(back) is type(error) and str(back) == str(error) and vars(back) == vars(error)


SOFTENING = [0.1, 0.05, 0.0, 0.2, -1.0]


@pytest.mark.parametrize("processes", [1, 3])
def test_a_bad_value_fails_its_own_cell_only(processes):
    swept = kestrova.sweep("signals", PRICES, {"softening": SOFTENING, "count": [60, 90]}, pair="GBPJPY",
                           processes=processes)
    assert swept.columns.names == ["softening", "count", "column"]
    errors = swept.attrs["errors"]
    assert sorted(errors, key=str) == sorted([(0.0, 60), (0.0, 90), (SOFTENING[4], 60), (SOFTENING[4], 90)],
                                             key=str)
    assert all("status -13: softening" in message for message in errors.values())
    for softening in SOFTENING:
        for count in (60, 90):
            cell = swept[softening][count]
            assert list(cell.columns) == ["GBPJPY", "GBP", "JPY"]
            if (softening, count) in errors:
                assert cell.isna().all().all()
                continue
            alone = kestrova.rolling("signals", PRICES, pair="GBPJPY", count=count, softening=softening)
            assert same_bits(cell.loc[alone.index].to_numpy(), alone.to_numpy())
            assert cell.drop(alone.index).isna().all().all()  # the bars before its first full window


def test_a_grid_may_list_its_cells_and_vary_the_pair():
    swept = kestrova.sweep("pair", PRICES, [{"pair": "EURUSD"}, {"pair": "usdjpy", "count": 50}, {"pair": "XAUUSD"}],
                           processes=2)
    assert swept.columns.names == ["pair", "count", "column"]
    assert list(swept["usdjpy"][50].columns) == ["USDJPY", "USD", "JPY", "energy"]
    assert list(swept.attrs["errors"]) == [("XAUUSD", 100)] and "unknown pair" in swept.attrs["errors"][("XAUUSD",
                                                                                                          100)]
    nan = kestrova.sweep("raw", PRICES, {"width": [1.0, float("nan")], "count": [100, float("inf")]}, processes=2)
    assert nan.shape == (401, 20) and nan.iloc[:, 5:].isna().all().all() and len(nan.attrs["errors"]) == 3
    with pytest.raises(TypeError, match="cannot vary 'threads'"):
        kestrova.sweep("nd", PRICES, {"threads": [1, 2]})
    with pytest.raises(TypeError, match=r"grid\['count'\] must be a list"):
        kestrova.sweep("nd", PRICES, {"count": 50})
    with pytest.raises(ValueError, match="column 'EURUSD' at bar 3"):  # every cell's fault: refused at once
        kestrova.sweep("nd", PRICES.assign(EURUSD=np.where(np.arange(500) == 3, 0.0, PRICES["EURUSD"])),
                       {"count": [50]})


def test_progress_shows_a_counter_that_ends_at_the_total(capfd, monkeypatch):
    kestrova.rolling("raw", PRICES, count=50, progress=True)
    kestrova.sweep("raw", PRICES, {"count": [40, 50]}, processes=1, progress=True)
    err = capfd.readouterr().err
    assert "GetRawClusterIndexes: 451 of 451 windows (100%)\n" in err and "sweep: 2 of 2 cells (100%)\n" in err
    kestrova.rolling("raw", PRICES, count=50, progress=False)
    assert capfd.readouterr().err == ""
    # By default: only where someone watches, and only for long runs.
    monkeypatch.setattr(_progress, "QUIET_SECONDS", 0.0)
    for watched, shown in ((False, False), (True, True)):
        monkeypatch.setattr(_progress, "_interactive", lambda: watched)
        kestrova.rolling("raw", PRICES, count=50)
        assert ("451 of 451 windows" in capfd.readouterr().err) == shown


CHILD = textwrap.dedent("""
    import sys
    import kestrova
    from kestrova import _rolling
    done = []
    call = _rolling.RollingRun._call
    def counted(self, arrays, outputs, bars, first, threads):
        result = call(self, arrays, outputs, bars, first, threads)
        done.append(bars - first)
        return result
    _rolling.RollingRun._call = counted
    prices = kestrova.builtin_prices()
    print("started", flush=True)
    try:
        kestrova.rolling("nd", prices, count=750, threads=1)
        print("finished")
    except KeyboardInterrupt:
        print("interrupted", sum(done), len(prices) - 749)
""")


def test_ctrl_c_stops_a_long_run_between_chunks():
    child = subprocess.Popen([sys.executable, "-c", CHILD], stdout=subprocess.PIPE, text=True)
    assert child.stdout.readline() == "started\n"
    try:
        import time
        time.sleep(0.5)
        child.send_signal(signal.SIGINT)
        out, _ = child.communicate(timeout=60)
    finally:
        child.kill()
    words = out.split()
    assert words[0] == "interrupted", out
    assert int(words[1]) < int(words[2])  # stopped with windows left to do
