"""The pandas side: the tool's readers, the rolling history and the single
window, bit for bit the tool's CSV on the same input."""

import numpy as np
import pandas as pd
import pytest

import kestrova
from conftest import FIXTURES, ROOT, same_bits

HISTORY = FIXTURES / "history"

# Each layer with parameters away from the defaults; the tool's options for
# the same.
LAYER_CASES = [
    ("raw", None, dict(count=40, mode=0), ["--count", "40", "--mode", "0"]),
    ("nd", None, dict(count=60, shift=2.5, scale=3.0), ["--count", "60", "--shift", "2.5", "--scale", "3"]),
    ("pair", "EURJPY", dict(count=50, width=1.5, damping=0.2), ["--count", "50", "--width", "1.5", "--damping",
                                                               "0.2"]),
    ("family", "gbpjpy", dict(count=45, scale=2.0), ["--count", "45", "--scale", "2"]),
    ("signals", "CHFJPY", dict(count=70, softening=0.05), ["--count", "70", "--softening", "0.05"]),
]


def same_frame(a, b):
    return (list(a.columns) == list(b.columns) and a.index.equals(b.index) and same_bits(a.to_numpy(), b.to_numpy()))


def test_builtin_prices_are_the_shipped_file_on_a_datetime_index():
    prices = kestrova.builtin_prices()
    shipped = pd.read_csv(ROOT / "data" / "ten-pairs-daily.csv", index_col=0, float_precision="round_trip")
    assert list(prices.columns) == list(kestrova.PAIRS) == list(shipped.columns)
    assert isinstance(prices.index, pd.DatetimeIndex) and prices.index.is_monotonic_increasing
    assert same_bits(prices.to_numpy(), shipped.to_numpy())
    assert (prices.index == pd.DatetimeIndex(shipped.index)).all()


def test_read_history_aligns_as_the_tool_does(tool):
    prices = kestrova.read_history(HISTORY)
    assert list(prices.columns) == list(kestrova.PAIRS)
    assert "dropped" in prices.attrs["note"] or "no bar dropped" in prices.attrs["note"]
    frame = kestrova.rolling("nd", prices, count=20)
    assert same_frame(frame, tool("nd", "--history", HISTORY, "--count", "20"))
    typical = kestrova.read_history(HISTORY, price="typical")
    assert not same_bits(typical.to_numpy(), prices.to_numpy())
    assert same_frame(kestrova.rolling("raw", typical, count=20),
                      tool("raw", "--history", HISTORY, "--price", "typical", "--count", "20"))


@pytest.mark.parametrize("layer,pair,params,options", LAYER_CASES, ids=[c[0] for c in LAYER_CASES])
def test_rolling_and_window_are_the_tools_output(tool, layer, pair, params, options):
    prices = kestrova.builtin_prices()
    command = [layer] + ([pair] if pair else [])
    rolling = kestrova.rolling(layer, prices, pair=pair, start="2024-06-01", **params)
    assert same_frame(rolling, tool(*command, *options, "--from", "2024-06-01"))
    window = kestrova.window(layer, prices, pair=pair, to="2023-12-31", **params)
    assert len(window) == params["count"]
    assert same_frame(window, tool(*command, *options, "--window", "--to", "2023-12-31"))


def test_rolling_defaults_are_the_tools_and_cover_every_full_window(tool):
    prices = kestrova.read_csv(FIXTURES / "wide.csv")
    frame = kestrova.rolling("nd", prices, count=30)
    assert len(frame) == len(prices) - 29 and frame.index[0] == prices.index[29]
    assert same_frame(frame, tool("nd", "--csv", FIXTURES / "wide.csv", "--count", "30"))
    # Count 100 by default: the first row is the hundredth bar.
    recent = kestrova.builtin_prices().tail(400)
    assert same_frame(kestrova.rolling("signals", recent, pair="EURUSD"),
                      tool("signals", "EURUSD", "--from", recent.index[99].date()))


def test_any_number_of_threads_gives_the_same_frame():
    prices = kestrova.builtin_prices().tail(700)
    frames = [kestrova.rolling("pair", prices, pair="USDJPY", count=200, threads=t) for t in (None, 1, 2, 7, 32)]
    for frame in frames[1:]:
        assert same_frame(frame, frames[0])


def test_rolling_refuses_before_it_works_and_names_the_failing_window():
    prices = kestrova.builtin_prices().tail(200)
    with pytest.raises(kestrova.KestrovaError) as caught:
        kestrova.rolling("nd", prices, count=751)
    assert caught.value.code == -1
    with pytest.raises(kestrova.KestrovaError, match="status -4: width is negative"):
        kestrova.rolling("raw", prices, width=-1.0)
    with pytest.raises(ValueError, match="needs a pair"):
        kestrova.rolling("signals", prices)
    with pytest.raises(ValueError, match="unknown pair"):
        kestrova.rolling("pair", prices, pair="XAUUSD")
    with pytest.raises(ValueError, match="layer must be one of"):
        kestrova.rolling("candles", prices)
    broken = prices.copy()
    broken.iloc[100:140, kestrova.PAIRS.index("EURGBP")] = 0.0
    with pytest.raises(kestrova.KestrovaError) as caught:
        kestrova.rolling("nd", broken, count=30)
    failed = caught.value
    assert failed.code < 0 and f"GetNDClusterIndexes on the 30 bars ending {failed.time.date()}" in str(failed)
    # The window ending there fails alike, the one before it does not.
    at = broken.index.get_loc(failed.time)
    assert at >= 100
    with pytest.raises(kestrova.KestrovaError) as alone:
        kestrova.window("nd", broken, count=30, to=failed.time)
    assert same_bits(alone.value.code, failed.code)
    assert len(kestrova.window("nd", broken, count=30, to=broken.index[at - 1])) == 30


def test_input_errors_name_the_file_line_and_column(tmp_path, tool):
    bad = tmp_path / "bad.csv"
    text = (FIXTURES / "wide.csv").read_text().splitlines()
    text[3] = text[3].replace("1.5", "1.x", 1)
    bad.write_text("\n".join(text) + "\n")
    with pytest.raises(kestrova.InputError) as caught:
        kestrova.read_csv(bad)
    assert f"{bad}:4:" in str(caught.value)
    with pytest.raises(AssertionError) as tool_error:
        tool("nd", "--csv", bad)
    assert str(caught.value) in str(tool_error.value)
    with pytest.raises(kestrova.InputError, match="missing|no file"):
        kestrova.read_history(tmp_path)
    with pytest.raises(ValueError, match="price must be one of"):
        kestrova.read_history(HISTORY, price="median")


def test_plot_draws_the_columns(tmp_path):
    pytest.importorskip("matplotlib")
    frame = kestrova.rolling("nd", kestrova.builtin_prices().tail(300), count=50)
    path = tmp_path / "nd.png"
    ax = kestrova.plot(frame, title="ND", path=path)
    assert [line.get_label() for line in ax.get_lines()] == list(kestrova.CURRENCIES)
    assert path.stat().st_size > 1000
    axes = kestrova.plot(frame, columns=["USD", "JPY"], panels=True, path=tmp_path / "two.png")
    assert len(axes) == 2
