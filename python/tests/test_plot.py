"""Charts: the columns drawn, figures for a file made and dropped without
touching pyplot, the caller's axes honoured."""

import subprocess
import sys

import pytest

import kestrova

matplotlib = pytest.importorskip("matplotlib")
FRAME = kestrova.rolling("nd", kestrova.builtin_prices().tail(300), count=50)


def test_plot_draws_the_columns_on_one_axes_or_in_panels(tmp_path):
    path = tmp_path / "nd.png"
    ax = kestrova.plot(FRAME, title="ND", path=path)
    assert [line.get_label() for line in ax.get_lines()] == list(kestrova.CURRENCIES)
    assert path.stat().st_size > 1000
    axes = kestrova.plot(FRAME, columns=["USD", "JPY"], panels=True, path=tmp_path / "two.png")
    assert [a.get_ylabel() for a in axes] == ["USD", "JPY"]
    series = kestrova.plot(FRAME["EUR"], path=tmp_path / "eur.png")
    assert [line.get_label() for line in series.get_lines()] == ["EUR"]


def test_saving_leaves_no_figure_open_and_the_backend_alone(tmp_path):
    # In a fresh interpreter: pyplot is never imported, so nothing is kept.
    script = (f"import matplotlib, sys, kestrova\n"
              f"backend = matplotlib.rcParams['backend']\n"
              f"frame = kestrova.builtin_prices().tail(50)\n"
              f"for i in range(3): kestrova.plot(frame, path='{tmp_path}/p%d.png' % i, panels=i % 2 == 0)\n"
              f"assert 'matplotlib.pyplot' not in sys.modules\n"
              f"assert matplotlib.rcParams['backend'] == backend\n")
    subprocess.run([sys.executable, "-c", script], check=True)
    assert len(list(tmp_path.glob("p*.png"))) == 3


def test_the_callers_axes_are_used_with_panels_too(tmp_path):
    figure = matplotlib.figure.Figure()
    given = list(figure.subplots(2, 1)[:])
    axes = kestrova.plot(FRAME, columns=["USD", "GBP"], panels=True, ax=given, path=tmp_path / "mine.png")
    assert axes == given and [a.get_ylabel() for a in given] == ["USD", "GBP"]
    one = figure.subplots()
    assert kestrova.plot(FRAME["CHF"], ax=one) is one
    with pytest.raises(ValueError, match="panels=True draws 5 panels: ax= needs as many axes, not 1"):
        kestrova.plot(FRAME, panels=True, ax=one)
