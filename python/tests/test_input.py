"""DataFrames checked as strictly as the readers check files, results on
the input's own index, date bounds as the tool reads them, failing windows
reported with their cause or left NaN."""

import warnings

import numpy as np
import pandas as pd
import pytest

import kestrova
from kestrova import _rolling
from conftest import same_bits, walks


def hourly(days=30, tz=None, seed=2, name="time"):
    bars = 24 * days
    index = pd.date_range("2024-05-20", periods=bars, freq="h", tz=tz, name=name)
    return pd.DataFrame(walks(bars, seed), index=index, columns=kestrova.PAIRS)


def same_frame(a, b):
    return list(a.columns) == list(b.columns) and a.index.equals(b.index) and same_bits(a.to_numpy(), b.to_numpy())


PRICES = kestrova.builtin_prices().tail(300)


def with_price(row, pair, value):
    frame = PRICES.copy()
    frame.iloc[row, kestrova.PAIRS.index(pair)] = value
    return frame


# (what is wrong, the frame, what the message must say)
REFUSED = [
    ("newest first", PRICES.iloc[::-1], r"bar 1 \(2024-12-20 00:00:00\) comes before bar 0 .*sort_index"),
    ("shuffled", PRICES.iloc[[0, 2, 1] + list(range(3, 300))], r"bar 2 \(\S+ 00:00:00\) comes before bar 1"),
    ("duplicated", PRICES.iloc[list(range(150)) + [149] + list(range(150, 300))], r"bar 150 .* repeats the time"),
    ("RangeIndex", PRICES.reset_index(drop=True), "must hold the bar times .*not a RangeIndex"),
    ("float index", PRICES.set_axis(np.arange(300) * 1.5), "must hold the bar times .*Float64Index"),
    ("bar without a time", PRICES.set_axis(PRICES.index.where(np.arange(300) != 7, pd.NaT)), "bar 7 has no time"),
    ("zero price", with_price(250, "USDJPY", 0.0), r"column 'USDJPY' at bar 250 \(.*\): 0.0 is not a price"),
    ("negative price", with_price(10, "EURUSD", -1.1), "column 'EURUSD' at bar 10 .*-1.1 is not a price"),
    ("NaN price", with_price(299, "CHFJPY", np.nan), "column 'CHFJPY' at bar 299 .*nan is not a price"),
    ("infinite price", with_price(0, "GBPUSD", np.inf), "column 'GBPUSD' at bar 0 .*inf is not a price"),
    ("missing pair", PRICES.drop(columns=["EURGBP", "GBPJPY"]), "lack the column.* EURGBP, GBPJPY"),
    ("a pair twice", PRICES.assign(eurusd=PRICES["EURUSD"]), "columns 'EURUSD' and 'eurusd' are both EURUSD"),
    ("text column", PRICES.astype({"USDCHF": str}).assign(USDCHF="x"), "column 'USDCHF' does not hold numbers"),
]


@pytest.mark.parametrize("what,frame,message", REFUSED, ids=[c[0] for c in REFUSED])
def test_frames_the_readers_would_refuse_are_refused_naming_the_column_and_bar(what, frame, message):
    for call in (lambda: kestrova.rolling("nd", frame), lambda: kestrova.window("pair", frame, pair="EURUSD")):
        with pytest.raises(ValueError, match=message):
            call()


def test_bad_arguments_around_the_prices_are_refused():
    cases = [
        (lambda: kestrova.rolling("nd", PRICES["EURUSD"]), TypeError, "not a Series"),
        (lambda: kestrova.rolling("nd", PRICES.to_numpy()), TypeError, "must be a DataFrame"),
        (lambda: kestrova.rolling("nd", PRICES, invalid="skip"), ValueError, "invalid must be 'refuse' or 'gap'"),
        (lambda: kestrova.rolling("nd", PRICES, errors="ignore"), ValueError, "errors must be 'raise' or 'nan'"),
        (lambda: kestrova.rolling("nd", PRICES, end=pd.Timestamp("2024-01-01", tz="UTC")), ValueError,
         "has a time zone and the bar times have none"),
        (lambda: kestrova.rolling("nd", PRICES, end="1990-01-01"), ValueError, "no bar at or before end="),
    ]
    for call, kind, message in cases:
        with pytest.raises(kind, match=message):
            call()


def test_columns_are_matched_by_pair_name_as_the_readers_match_them():
    renamed = PRICES.rename(columns={"EURUSD": "eur/usd", "GBPUSD": "GBPUSDm", "USDJPY": "usd_jpy"})
    renamed = renamed.assign(volume=1.0, note="x")[["note"] + list(renamed.columns)[::-1] + ["volume"]]
    assert same_frame(kestrova.rolling("nd", renamed, count=50), kestrova.rolling("nd", PRICES, count=50))


def test_gap_leaves_out_the_bars_with_a_bad_price_in_any_pair():
    frame = PRICES.copy()
    bad = {40: ("EURUSD", 0.0), 41: ("USDJPY", np.nan), 200: ("CHFJPY", -3.0), 201: ("GBPCHF", np.inf)}
    for row, (pair, value) in bad.items():
        frame.iloc[row, kestrova.PAIRS.index(pair)] = value
    kept = PRICES.drop(PRICES.index[list(bad)])
    gapped = kestrova.rolling("signals", frame, pair="GBPJPY", count=30, invalid="gap")
    assert same_frame(gapped, kestrova.rolling("signals", kept, pair="GBPJPY", count=30))
    assert gapped.attrs["dropped"] == 4 and gapped.attrs["invalid"] == "gap"
    assert same_frame(kestrova.window("raw", frame, count=30, invalid="gap"), kestrova.window("raw", kept, count=30))


def test_results_keep_the_inputs_index_and_say_what_they_are():
    cases = [
        ("time zone", hourly(6, tz="Europe/Berlin")),
        ("sub-second bars and a name", hourly(6, name="when").set_axis(
            pd.date_range("2024-01-01", periods=144, freq="250ms", name="when"))),
        ("nanoseconds", hourly(6).set_axis(pd.date_range("2024-01-01", periods=144, freq="7ns"))),
    ]
    for what, prices in cases:
        frame = kestrova.rolling("pair", prices, pair="USDJPY", count=40)
        assert frame.index.equals(prices.index[39:]), what
        assert frame.index.name == prices.index.name and frame.index.tz == prices.index.tz, what
        one = kestrova.window("pair", prices, pair="USDJPY", count=40)
        assert one.index.equals(prices.index[-40:]), what
        # Values do not depend on the bar times.
        plain = prices.set_axis(pd.date_range("2000-01-01", periods=len(prices), freq="D"))
        assert same_bits(frame.to_numpy(), kestrova.rolling("pair", plain, pair="USDJPY", count=40).to_numpy())
    berlin = cases[0][1]
    joined = kestrova.rolling("nd", berlin, count=40).join(berlin)
    assert joined.notna().all().all() and len(joined) == len(berlin) - 39
    attrs = kestrova.rolling("signals", berlin, pair="eurjpy", count=40, softening=0.05).attrs
    assert attrs["layer"] == "signals" and attrs["pair"] == "EURJPY" and attrs["version"] == kestrova.__version__
    assert attrs["parameters"]["count"] == 40 and attrs["parameters"]["softening"] == 0.05
    assert attrs["span"] == (berlin.index[0], berlin.index[-1])


def test_a_date_alone_stands_for_the_whole_day():
    for tz in (None, "America/New_York"):
        prices = hourly(30, tz=tz)
        day = kestrova.rolling("nd", prices, count=50, start="2024-06-14", end="2024-06-14")
        assert day.index.equals(prices.loc["2024-06-14"].index), tz
        assert kestrova.window("nd", prices, count=50, to="2024-06-14").index[-1] == prices.loc["2024-06-14"].index[-1]
        # A time is a time: the bar at or before it.
        assert kestrova.window("nd", prices, count=50, to="2024-06-14 05:30").index[-1].hour == 5
        dates = kestrova.rolling("nd", prices, count=50, start=pd.Timestamp("2024-06-14").date(),
                                 end=pd.Timestamp("2024-06-15").date())
        assert len(dates) == 48


FLAT = PRICES.copy()
FLAT.iloc[100:130] = 1.0  # windows inside it cannot be scaled (status -7) unsmoothed and undamped
FLAT_PARAMS = dict(count=20, mode=0, damping=0.0)


def test_errors_nan_leaves_nan_at_the_failed_windows_only_and_warns_once():
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        frame = kestrova.rolling("nd", FLAT, errors="nan", **FLAT_PARAMS)
    failed = frame.index[frame.isna().all(axis=1)]
    assert list(failed) == list(FLAT.index[119:130])
    assert len(caught) == 1 and issubclass(caught[0].category, kestrova.KestrovaWarning)
    assert str(caught[0].message).startswith(f"11 of 281 windows failed (NaN there); the first: "
                                             f"GetNDClusterIndexes on the 20 bars ending {FLAT.index[119]}: "
                                             f"status -7: ")
    # Every other window is what it is alone.
    for bar in (118, 130, 299):
        alone = kestrova.window("nd", FLAT, to=FLAT.index[bar], **FLAT_PARAMS)
        assert same_bits(frame.loc[FLAT.index[bar]].to_numpy(), alone.iloc[-1].to_numpy())
    with pytest.warns(kestrova.KestrovaWarning, match="the window failed"):
        assert kestrova.window("nd", FLAT, to=FLAT.index[125], errors="nan", **FLAT_PARAMS).isna().all().all()


def test_chunks_of_any_size_give_the_bits_of_one_call(monkeypatch):
    prices = PRICES.iloc[:260]
    whole = kestrova.rolling_ndirht_signals(*prices.to_numpy().T, count=40, channel=9, threads=3)
    monkeypatch.setattr(_rolling, "WINDOWS_PER_THREAD", 1)
    monkeypatch.setattr(_rolling, "CHUNK_SECONDS", 1e-9)  # every chunk as small as allowed: 3 windows
    frame = kestrova.rolling("signals", prices, pair="GBPJPY", count=40, threads=3)
    for column, field in zip(frame.columns, ("pair", "base", "quote")):
        assert same_bits(frame[column].to_numpy(), getattr(whole, field)[39:]), column
    # A failing window in one chunk is found there, as with one call.
    with pytest.raises(kestrova.KestrovaError) as caught:
        kestrova.rolling("nd", FLAT, threads=3, **FLAT_PARAMS)
    assert caught.value.bar == 119
