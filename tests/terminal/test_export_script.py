"""The kit's export script in the simulated terminal: the tool reads its
files as the same bars, bit for bit, as the exports the terminal was given;
a full disk, a locked file or missing history stop it without leaving a
part of a file under a final name."""

import os
import re
import subprocess
import sys

import pytest

from conftest import CACHE, DRIVER, ROOT, SAMPLE, TOOL
from conftest import FILES as HISTORY_TOOL

pytestmark = pytest.mark.skipif(not (HISTORY_TOOL and TOOL),
                                reason="KESTROVA_TERMINAL_FILES and KESTROVA_TOOL name the built tools")

SCRIPTS = {4: os.path.join(ROOT, "mql4", "Scripts", "KestrovaExportHistory.mq4"),
           5: os.path.join(ROOT, "mql5", "Scripts", "KestrovaExportHistory.mq5")}
# The errors of a full disk and of a file that cannot be replaced, by language.
WRITE_ERROR = {4: 5016, 5: 5026}
CANNOT_REWRITE = {4: 5021, 5: 5020}


def export(version, files, *options, cache):
    """Runs the script on the sample history (broker suffix .pro) into the
    files folder `files`; returns its output."""
    result = subprocess.run([sys.executable, DRIVER, "run", SCRIPTS[version], "--platform", "native", "--cache",
                             str(CACHE or cache), "--root", ROOT, "--history-tool", HISTORY_TOOL, "--history", SAMPLE,
                             "--chart", "EURUSD", "--set", "SymbolSuffix=.pro", "--files", str(files), *options],
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    assert result.returncode == 0, result.stdout
    return result.stdout


def tool(*args):
    result = subprocess.run([TOOL, *map(str, args), "-q"], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    assert result.returncode == 0, result.stderr
    return result.stdout


def last_line(output):
    return [line for line in output.splitlines() if line.startswith("KestrovaExportHistory: ")][-1]


def contents(folder):
    return {name: (folder / name).read_bytes() for name in sorted(os.listdir(folder))}


@pytest.mark.parametrize("version", [4, 5])
def test_the_tool_reads_the_export_as_the_original_bars(version, tmp_path):
    # Every bar, the newest with its final prices (one tick per bar).
    output = export(version, tmp_path, "--set", "ClosedBarsOnly=false", "--ticks-per-bar", "1", cache=tmp_path / "c")
    folder = tmp_path / "KestrovaHistory"
    assert sorted(os.listdir(folder)) == sorted(f"{pair}_D1.csv" for pair in (
        "EURUSD", "GBPUSD", "USDCHF", "USDJPY", "EURGBP", "EURCHF", "EURJPY", "GBPCHF", "GBPJPY", "CHFJPY"))
    assert last_line(output) == (f"KestrovaExportHistory: wrote 10 files to MQL{version}\\Files\\KestrovaHistory: "
                                 "EURUSD_D1.csv 400 bars, GBPUSD_D1.csv 400 bars, USDCHF_D1.csv 400 bars, "
                                 "USDJPY_D1.csv 400 bars, EURGBP_D1.csv 400 bars, EURCHF_D1.csv 400 bars, "
                                 "EURJPY_D1.csv 400 bars, GBPCHF_D1.csv 400 bars, GBPJPY_D1.csv 397 bars, "
                                 "CHFJPY_D1.csv 400 bars")
    # High and low as well as the close: a swap of the two would show.
    for price in ("close", "high", "low"):
        assert (tool("nd", "--history", folder, "--period", "D1", "--count", 40, "--price", price) ==
                tool("nd", "--history", SAMPLE, "--period", "D1", "--count", 40, "--price", price))
    # By default the newest bar, which may still be forming, stays out.
    output = export(version, tmp_path, "--set", "Timeframes=d1", "--set", "Folder=", cache=tmp_path / "c")
    assert "EURUSD_D1.csv 399 bars" in last_line(output)
    assert len((tmp_path / "EURUSD_D1.csv").read_text().splitlines()) == 399


@pytest.mark.parametrize("version", [4, 5])
def test_a_failed_export_leaves_no_part_of_a_file_under_a_final_name(version, tmp_path):
    whole = tmp_path / "whole"
    export(version, whole, cache=tmp_path / "c")
    finished = contents(whole / "KestrovaHistory")
    first = len(finished["EURUSD_D1.csv"])
    second = len(finished["GBPUSD_D1.csv"])
    cases = [
        # The disk fills while GBPUSD is written, and at its close: the
        # terminal reports no error on closing, the size on disk tells.
        ("full disk", ["--disk-space", str(first + 5000)], f"error {WRITE_ERROR[version]}", 1),
        ("full at closing", ["--disk-space", str(first + second - 3)],
         f"KestrovaHistory\\GBPUSD_D1.csv.part: {second - 3} of its {second} bytes reached the disk", 1),
        # Another program holds the old GBPUSD file open: it stays as it was.
        ("locked file", ["--locked", "KestrovaHistory/GBPUSD_D1.csv"], f"error {CANNOT_REWRITE[version]}", 1),
        ("history never loads", ["--updating", "GBPUSD.pro=1000", "--set", "WaitSeconds=6"],
         "the GBPUSD.pro D1 history did not load within 6 s", 1),
    ]
    for what, options, reason, written in cases:
        files = tmp_path / what.replace(" ", "-")
        old = files / "KestrovaHistory"
        old.mkdir(parents=True)
        (old / "GBPUSD_D1.csv").write_bytes(b"2001.01.02,00:00,1.5,1.5,1.5,1.5,0\r\n")  # an earlier export
        before = contents(old)
        output = export(version, files, *options, cache=tmp_path / "c")
        line = last_line(output)
        assert line.startswith("KestrovaExportHistory: stopped: "), (what, output)
        assert reason in line, (what, line)
        assert f"{written} file written" in line, (what, line)
        after = contents(old)
        assert set(after) == {"EURUSD_D1.csv", "GBPUSD_D1.csv"}, (what, sorted(after))  # no .part left
        assert after["EURUSD_D1.csv"] == finished["EURUSD_D1.csv"], what
        assert after["GBPUSD_D1.csv"] == before["GBPUSD_D1.csv"], what
    # The loading state is shown while the symbol's history is being updated.
    assert re.search(r"KestrovaExportHistory: loading the GBPUSD\.pro history, retrying every 2 s", output)
