"""read_history on a server folder of the terminal's own history files
(.hst), built here with struct from the format's description: the same
frame as the exports of the same bars."""

import struct
from datetime import datetime, timezone

import pytest

import kestrova
from conftest import FIXTURES, same_bits

HISTORY = FIXTURES / "history"


def _hst(version, symbol, period, rows):
    # Header: version, copyright[64], symbol[12], period, digits, time sign,
    # last sync, 52 unused bytes; records packed, little-endian.
    out = struct.pack("<i64s12s4i52x", version, b"(C) a test", symbol.encode(), period, 5, 0, 0)
    for time, o, h, l, c in rows:
        if version == 400:
            out += struct.pack("<i5d", time, o, l, h, c, 100.0)
        else:
            out += struct.pack("<q4dqiq", time, o, h, l, c, 100, 12, 0)
    return out


def _server_folder(folder):
    for n, export in enumerate(sorted(HISTORY.glob("*.csv"))):
        rows = []
        for line in export.read_text().splitlines():
            date, hhmm, *prices = line.split(",")
            stamp = datetime.strptime(f"{date} {hhmm}", "%Y.%m.%d %H:%M").replace(tzinfo=timezone.utc)
            rows.append((int(stamp.timestamp()), *map(float, prices[:4])))
        symbol = export.stem.split("_")[0]
        (folder / f"{symbol}1440.hst").write_bytes(_hst(400 + n % 2, symbol, 1440, rows))
        (folder / f"{symbol}60.hst").write_bytes(_hst(401, symbol, 60, rows[:3]))


def test_read_history_reads_a_server_folder_as_the_exports(tmp_path):
    _server_folder(tmp_path)
    for price in ("close", "low"):
        exports = kestrova.read_history(HISTORY, price=price)
        hst = kestrova.read_history(tmp_path, price=price, period="D1")
        assert list(hst.columns) == list(exports.columns) and hst.index.equals(exports.index)
        assert same_bits(hst.to_numpy(), exports.to_numpy())
    file = tmp_path / "EURGBP1440.hst"
    file.write_bytes(file.read_bytes()[:-5])
    with pytest.raises(kestrova.InputError, match=f"{file}: byte [0-9]+: truncated record"):
        kestrova.read_history(tmp_path, period="D1")
