"""The pandas side: the tool's readers, the rolling history and the single
window, bit for bit the tool's CSV on the same input."""

import io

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
    # Prices of 1 throughout 30 bars with unsmoothed, undamped input: the ND
    # indexes of the windows inside them are zero and cannot be scaled.
    broken = prices.copy()
    broken.iloc[100:130] = 1.0
    params = dict(count=20, mode=0, damping=0.0)
    with pytest.raises(kestrova.KestrovaError) as caught:
        kestrova.rolling("nd", broken, **params)
    failed = caught.value
    assert failed.code == -7 and failed.bar == 119 and failed.time == broken.index[119]
    assert str(failed) == (f"GetNDClusterIndexes on the 20 bars ending {broken.index[119]}: status -7: "
                           f"{failed.meaning}")
    # The window ending there fails alike, the one before it does not.
    with pytest.raises(kestrova.KestrovaError) as alone:
        kestrova.window("nd", broken, to=failed.time, **params)
    assert str(alone.value) == str(failed)
    assert len(kestrova.window("nd", broken, to=broken.index[118], **params)) == 20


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


def test_paths_and_files_as_python_takes_them(tmp_path, monkeypatch):
    wide = FIXTURES / "wide.csv"
    expected = kestrova.read_csv(wide)
    monkeypatch.setenv("HOME", str(tmp_path))
    (tmp_path / "wide.csv").write_bytes(wide.read_bytes())
    (tmp_path / "exports").mkdir()
    for f in HISTORY.iterdir():
        (tmp_path / "exports" / f.name).write_bytes(f.read_bytes())
    with open(wide, "rb") as binary, open(wide) as text:
        readings = [kestrova.read_csv("~/wide.csv"), kestrova.read_csv(tmp_path / "wide.csv"),
                    kestrova.read_csv(binary), kestrova.read_csv(text), kestrova.read_csv(io.StringIO(wide.read_text()))]
    for frame in readings:
        assert frame.index.equals(expected.index) and same_bits(frame.to_numpy(), expected.to_numpy())
    history = kestrova.read_history(HISTORY)
    for path in ("~/exports", tmp_path / "exports"):
        assert same_bits(kestrova.read_history(path).to_numpy(), history.to_numpy())
    # Errors name the stream, and speak of arguments, not options.
    with pytest.raises(kestrova.InputError, match=r"^<stream>:1: no bar time column"):
        kestrova.read_csv(io.StringIO("a,b\n1,2\n"))
    (tmp_path / "exports" / "H4_EURGBP.csv").write_bytes((HISTORY / "EURGBP.csv").read_bytes())
    with pytest.raises(kestrova.InputError, match=r"second file for EURGBP .*\(period= picks one\)$"):
        kestrova.read_history("~/exports")


def with_field(line, field, value):
    fields = line.split(",")
    fields[field] = value
    return ",".join(fields)


def test_gap_leaves_out_the_same_bars_in_files_frames_and_the_tool(tmp_path, tool):
    lines = (FIXTURES / "wide.csv").read_text().splitlines()
    lines[9] = with_field(lines[9], 0, "0")      # USDJPY
    lines[11] = with_field(lines[11], 1, "n/a")  # EURUSD
    bad = tmp_path / "bad.csv"
    bad.write_text("\n".join(lines) + "\n")
    with pytest.raises(kestrova.InputError, match=f"{bad}:10:"):
        kestrova.read_csv(bad)
    gapped = kestrova.read_csv(bad, invalid="gap")
    assert "USDJPY: 1 bar with a bad price left out" in gapped.attrs["note"]
    expected = tool("nd", "--csv", bad, "--count", "30", "--invalid", "gap")
    assert same_frame(kestrova.rolling("nd", gapped, count=30), expected)
    # The same bars with bad prices in a frame.
    frame = kestrova.read_csv(FIXTURES / "wide.csv")
    frame.iloc[8, kestrova.PAIRS.index("USDJPY")] = 0.0
    frame.iloc[10, kestrova.PAIRS.index("EURUSD")] = np.nan
    assert same_frame(kestrova.rolling("nd", frame, count=30, invalid="gap"), expected)
    # An export's close outside its bar's range.
    history = tmp_path / "history"
    history.mkdir()
    for f in HISTORY.iterdir():
        (history / f.name).write_bytes(f.read_bytes())
    export = (history / "EURUSDm.csv").read_text().splitlines()
    export[3] = with_field(export[3], 5, "1.6")
    (history / "EURUSDm.csv").write_text("\n".join(export) + "\n")
    with pytest.raises(kestrova.InputError, match="EURUSDm.csv:4:"):
        kestrova.read_history(history)
    assert same_frame(kestrova.rolling("nd", kestrova.read_history(history, invalid="gap"), count=20),
                      tool("nd", "--history", history, "--count", "20", "--invalid", "gap"))
    with pytest.raises(ValueError, match="invalid must be 'refuse' or 'gap'"):
        kestrova.read_csv(bad, invalid="skip")
