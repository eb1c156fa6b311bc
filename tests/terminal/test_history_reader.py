"""The simulated terminal reads history exports with a reader of its own:
whatever price the server sent reaches the program, but bar times must
strictly increase."""

import os
import re
import subprocess

import pytest

FILES = os.environ.get("KESTROVA_TERMINAL_FILES")

pytestmark = pytest.mark.skipif(not FILES, reason="KESTROVA_TERMINAL_FILES names the kestrova_terminal_files tool")

GOOD = ["2024.01.0{d},00:00,1.1,1.2,1.0,1.15,10".format(d=d) for d in range(1, 6)]


def history(tmp_path, lines):
    folder = tmp_path / "exports"
    folder.mkdir()
    (folder / "EURUSD_D1.csv").write_text("\n".join(lines) + "\n")
    out = tmp_path / "history.txt"
    result = subprocess.run([FILES, "history", str(folder), str(out)], stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, text=True)
    return result, out


@pytest.mark.parametrize("open_, high, low, close", [
    ("0", "1.2", "1.0", "1.15"),        # a zero open
    ("1.1", "1.2", "1.3", "-1"),        # a negative close, high below low
    ("nan", "inf", "-inf", "1.15"),     # non-finite prices
])
def test_any_price_reaches_the_program(tmp_path, open_, high, low, close):
    lines = list(GOOD)
    lines[2] = f"2024.01.03,00:00,{open_},{high},{low},{close},10"
    result, out = history(tmp_path, lines)
    assert result.returncode == 0, result.stdout
    bars = [line.split() for line in out.read_text().splitlines() if line[:1].isdigit()]
    assert [float(x) for x in bars[2][1:5]] == pytest.approx([float(open_), float(high), float(low), float(close)],
                                                             nan_ok=True)


@pytest.mark.parametrize("line, message", [
    ("2024.01.02,00:00,1.1,1.2,1.0,1.15,10", r"EURUSD_D1.csv:4:1: bar time 2024.01.02 00:00 not after the bar before"),
    ("2024.01.04,00:00,1.1,x,1.0,1.15,10", r"EURUSD_D1.csv:4:4: 'x' is not a number"),
    ("2024.01.33,00:00,1.1,1.2,1.0,1.15,10", r"EURUSD_D1.csv:4:1: bad date '2024.01.33'"),
])
def test_a_line_a_terminal_cannot_index_is_refused_at_its_place(tmp_path, line, message):
    lines = list(GOOD)
    lines[3] = line
    result, _ = history(tmp_path, lines)
    assert result.returncode != 0
    assert re.search(message, result.stdout), result.stdout
