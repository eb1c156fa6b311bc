"""The strength panel in the simulated terminal, against the tool's strength
table and its ND rolling history on the same history exports.

  strength_check.py PROGRAM [--quick] --platform P --dll PATH --tool KESTROVA
                    --files TERMINAL_FILES --cache DIR --header MODULE=HEADER
                    --root DIR --work DIR [--cxxflag=FLAG]...

Each run ends with the panel removed; then:
- every column's texts (the bar shown, each ranked row's values, its -1 ... +1
  bar, the pair line) are those of `kestrova --history DIR --period TF --to BAR`,
  on the shipped sample (one timeframe, a gap) and on a folder of daily,
  weekly and monthly files with a gap in the newest bars (three timeframes);
- the hidden buffers hold `kestrova nd` at every bar it writes but the
  forming one, bit for bit;
- no object of the panel is left on the chart.
Without --quick, also: bars arriving one by one fire one alert per change of
the strongest or the weakest currency and one per crossing of the level
(each once, as the tool's rolling history has them, alert and push alike);
a column without enough history and a missing symbol say so; with
--expert, the expert sample's RankFilter lets an order through only as the
ranking of the pair's currencies says.
"""

import argparse
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TOOL = os.path.join(HERE, "..", "..", "tools", "terminal")
sys.path.insert(0, TOOL)
import terminal  # noqa: E402
from kit_check import Mismatch, add_harness_options  # noqa: E402

SAMPLE = os.path.join(HERE, "fixtures", "sample")
CURRENCIES = ["USD", "EUR", "GBP", "CHF", "JPY"]
PARAMS = {"Count": "30", "HistoryBars": "150"}
OBJECT = re.compile(r'^Object: (\S+) (created|changed|deleted|left)(.*)$')
TEXT = re.compile(r' text="((?:[^"\\]|\\.)*)"')


class NoObjectTexts(Exception):
    """The terminal does not report its objects' texts: nothing to compare."""


SKIPPED = 77  # CTest's SKIP_RETURN_CODE for this check


def run(cmd, what):
    result = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if result.returncode != 0:
        raise Mismatch(f"{what} failed with status {result.returncode}:\n{result.stdout}")
    return result.stdout


def unquote(text):
    return re.sub(r'\\(.)', lambda m: "\n" if m.group(1) == "n" else m.group(1), text)


def daily_bars(history):
    with open(os.path.join(history, "EURUSD.pro_D1.csv"), encoding="utf-8") as f:
        return sum(1 for _ in f)


class Panel:
    """What one run showed: each object's last text, the alerts, the notices."""

    def __init__(self, output):
        self.output = output
        self.texts, self.left = {}, []
        for line in output.splitlines():
            m = OBJECT.match(line)
            if not m:
                continue
            name, state, rest = m.groups()
            if state == "left":
                self.left.append(name)
            t = TEXT.search(rest)
            if t and state in ("created", "changed"):
                self.texts[name] = unquote(t.group(1))
        self.alerts = [line[len("Alert: "):] for line in output.splitlines() if line.startswith("Alert: ")]
        self.pushes = [line[len("Notification: "):] for line in output.splitlines()
                       if line.startswith("Notification: ")]

    def column(self, c):
        def text(part):
            name = f"KestrovaStrength3_{c}_{part}"
            if name not in self.texts:
                raise Mismatch(f"no object {name} was shown:\n{self.output}")
            return self.texts[name]
        head = text("head")
        m = re.match(r"^(\S+)  (\d{4})\.(\d\d)\.(\d\d)", head)
        if not m:
            return head, None, None, None
        rows = [text(f"row{r}").split() + [text(f"bar{r}")] for r in range(5)]
        return m.group(1), f"{m.group(2)}-{m.group(3)}-{m.group(4)}", rows, text("pair")


class Check:
    def __init__(self, args):
        self.args = args
        os.makedirs(args.work, exist_ok=True)

    def folder(self, name, *options):
        path = os.path.join(self.args.work, name)
        if not os.path.isdir(path):
            run([self.args.files, "sample", path, *options], f"writing the folder {name}")
        return path

    def panel(self, history, sets, timeframes=(), harness=(), output=None, expect_status=0):
        a = self.args
        cmd = [sys.executable, os.path.join(TOOL, "terminal.py"), "run", a.program, "--platform", a.platform,
               "--cache", a.cache, "--header", a.header, "--root", a.root, "--history-tool", a.files,
               "--dll", f"Kestrova.dll={a.dll}", "--history", history, "--chart", "EURUSD", "--period", "D1"]
        if timeframes:
            cmd += ["--timeframes", ",".join(timeframes)]
        for name, value in {**PARAMS, "SymbolSuffix": ".pro", **sets}.items():
            cmd += ["--set", f"{name}={value}"]
        if output:
            cmd += ["-o", output]
        for flag in a.cxxflag:
            cmd += [f"--cxxflag={flag}"]
        for table in a.lengths:
            cmd += ["--lengths", table]
        # The indicators of the columns load in slices, one per event they
        # get: the newest 30 daily bars arriving one by one give them enough.
        cmd += [*(harness or ["--load-bars", str(daily_bars(history) - 30)])]
        panel = Panel(run(cmd, f"the panel on {os.path.basename(history)}"))
        if not panel.texts and not panel.left and "mql-terminal: object " in panel.output:
            raise NoObjectTexts()
        if panel.left:
            raise Mismatch(f"objects left on the chart after removal: {panel.left}")
        return panel

    def table(self, history, period, to):
        out = run([self.args.tool, "--history", history, "--period", period, "--to", to, "--count", PARAMS["Count"],
                   "--no-plot", "-q"], f"the tool's table of {period}")
        rows, pair = [], None
        for line in out.splitlines():
            if line[2:5] in CURRENCIES and line[5] == " ":
                fields = line.split()
                rows.append(fields[:4] + [line[61:]])
            if line.startswith("  strongest against weakest: "):
                pair = line.strip()
        return rows, pair

    def texts_equal_tool(self, history, timeframes, what):
        columns = 1 + len(timeframes)
        panel = self.panel(history, {"Columns": str(columns)}, timeframes)
        for c, period in enumerate(["D1", *timeframes]):
            name, day, rows, pair = panel.column(c)
            if rows is None:
                raise Mismatch(f"{what}: column {period} shows no ranking: {name}")
            if name != period:
                raise Mismatch(f"{what}: column {c} is {name}, expected {period}")
            want_rows, want_pair = self.table(history, period, day)
            # The bar: the panel leaves its trailing spaces to the tool's table.
            got = [r[:4] + [r[4].rstrip()] for r in rows]
            want = [r[:4] + [r[4].rstrip()] for r in want_rows]
            if got != want or pair != want_pair:
                raise Mismatch(f"{what}, {period} at {day}: the panel shows\n  {got}\n  {pair}\n"
                               f"the tool\n  {want}\n  {want_pair}")
        print(f"{what}: the texts of {columns} column(s) equal the tool's tables")

    def buffers_equal_tool(self, history, what):
        output = os.path.join(self.args.work, "buffers.csv")
        reference = os.path.join(self.args.work, "nd.csv")
        run([self.args.tool, "nd", "--history", history, "--period", "D1", "--count", PARAMS["Count"], "-o",
             reference, "-q"], "the tool's nd")
        self.panel(history, {"Columns": "1"}, output=output)
        header, ours = terminal.read_csv(output)
        ref_header, ref = terminal.read_csv(reference)
        if header != ref_header:
            raise Mismatch(f"{what}: buffers {header}, the tool's columns {ref_header}")
        # The newest 100 closed bars are computed (HistoryBars 150 reaches past
        # them); the tool's last bar is the forming one. Every other bar the
        # panel fills must hold the tool's bits too.
        times = list(ref)[-101:-1]
        filled = [t for t in ref if t in ours and any(ours[t])]
        wrong = [t for t in sorted(set(times) | set(filled)) if ours.get(t) != ref[t]]
        if wrong:
            raise Mismatch(f"{what}: buffers differ from kestrova nd at {len(wrong)} bars, first {wrong[0]}: "
                           f"{ours.get(wrong[0])} against {ref[wrong[0]]}")
        print(f"{what}: the buffers equal kestrova nd at {len(times)} bars")
        return ref

    def alerts_fire_once(self, history, reference):
        """Bars arrive one by one after the first load: each change of the
        strongest or the weakest at an arriving bar, and each crossing of the
        level, is one alert and one push, as the tool's history has them."""
        level = 0.5
        panel = self.panel(history, {"Columns": "1", "AlertOnRankChange": "true", "AlertOnLevelCross": "true",
                                     "AlertLevel": str(level), "AlertPush": "true"},
                           harness=["--load-bars", "380", "--ticks-per-bar", "2"])
        times = list(reference)
        values = {t: [float(v) for v in reference[t]] for t in times}
        first_arriving = times.index(times[-21])  # the chart's 380th bar of 400 is the 21st newest
        expected = []
        for i in range(first_arriving, len(times) - 1):
            now, before = values[times[i]], values[times[i - 1]]
            rank = sorted(range(5), key=lambda c: -now[c])
            was = sorted(range(5), key=lambda c: -before[c])
            if rank[0] != was[0] or rank[4] != was[4]:
                expected.append((times[i], f"strongest {CURRENCIES[rank[0]]} (was {CURRENCIES[was[0]]})"))
            for c in range(5):
                if before[c] < level <= now[c] or before[c] > level >= now[c]:
                    expected.append((times[i], f"{CURRENCIES[c]} crossed"))
        # The panel alerts from the first bar that arrives after it showed
        # its column (MQL5 calculates the column's indicator in its own
        # thread, a few events after the first load): from the 11th
        # arriving bar on at the latest. No alert is fired twice or wrongly.
        sure = times[first_arriving + 10]
        got = panel.alerts
        for alert in got:
            matches = [(d, w) for d, w in expected if d.replace("-", ".") in alert and w in alert]
            if len(matches) != 1 or got.count(alert) != 1:
                raise Mismatch(f"alert {alert!r}: not one of the expected changes, or fired twice; expected:\n  " +
                               "\n  ".join(f"{d} {w}" for d, w in expected))
        for day, words in expected:
            hits = [a for a in got if day.replace("-", ".") in a and words in a]
            if day >= sure and len(hits) != 1:
                raise Mismatch(f"alert at {day} ({words}): {len(hits)} alerts, expected one; alerts:\n  " +
                               "\n  ".join(got))
        if panel.pushes != got:
            raise Mismatch(f"the push notifications differ from the alerts:\n  " + "\n  ".join(panel.pushes))
        if not [d for d, _ in expected if d >= sure]:
            raise Mismatch("the arriving bars hold no change to alert on: choose other bars")
        print(f"alerts: {len(got)} alerts, each once, as the tool's history has them")

    def expert_follows_ranking(self, expert, reference):
        """With RankFilter the expert lets a crossing upwards trade only while
        GBP ranks above JPY at that bar (the tool's nd row), a crossing
        downwards only in the reverse case; the simulated terminal then
        refuses the order, which shows that it got past the filter."""
        a = self.args
        cmd = [sys.executable, os.path.join(TOOL, "terminal.py"), "run", expert, "--platform", a.platform,
               "--cache", a.cache, "--header", a.header, "--root", a.root, "--history-tool", a.files,
               "--dll", f"Kestrova.dll={a.dll}", "--history", SAMPLE, "--chart", "GBPJPY"]
        for name, value in {**PARAMS, "SymbolSuffix": ".pro", "EnableTrading": "true",
                            "RankFilter": "true", "AlertOnCrossing": "false"}.items():
            cmd += ["--set", f"{name}={value}"]
        for table in a.lengths:
            cmd += ["--lengths", table]
        lines = run(cmd, "the expert").splitlines()
        crossing = re.compile(r"signal crossed 0 (upwards|downwards) at (\d{4})\.(\d\d)\.(\d\d)")
        seen = {"passed": 0, "held": 0}
        for i, line in enumerate(lines):
            m = crossing.search(line)
            if not m:
                continue
            upwards, day = m.group(1) == "upwards", f"{m.group(2)}-{m.group(3)}-{m.group(4)}"
            verdict = None
            for later in lines[i + 1:]:
                if crossing.search(later):
                    break
                if "in the strength panel: no " in later:
                    verdict = "held"
                elif "trading is not allowed" in later:
                    verdict = "passed"
            if verdict is None or day not in reference:
                continue
            gbp, jpy = float(reference[day][2]), float(reference[day][4])
            base_above = gbp > jpy
            if (verdict == "passed") != (base_above == upwards):
                raise Mismatch(f"crossing {m.group(1)} at {day}, GBP {gbp} JPY {jpy}: the expert's order {verdict}")
            seen[verdict] += 1
        if not seen["passed"] or not seen["held"]:
            raise Mismatch(f"the expert's crossings: {seen}; expected orders both let through and held:\n" +
                           "\n".join(lines))
        print(f"expert: {seen['passed']} crossings let through, {seen['held']} held, as the ranking says")

    def states(self, history):
        panel = self.panel(history, {"Columns": "3", "Count": "60"}, ["W1", "MN1"])
        head = panel.column(2)[0]
        if not head.startswith("MN1: too little history"):
            raise Mismatch(f"monthly column with 34 bars and Count 60: {head}")
        panel = self.panel(history, {"Columns": "1", "SymbolMap": "GBPUSD=Cable"})
        head = panel.column(0)[0]
        if "Cable" not in head or "not offered" not in head:
            raise Mismatch(f"a missing symbol: {head}")
        print("states: too little history and a missing symbol are shown")


def main(argv):
    p = argparse.ArgumentParser()
    p.add_argument("program")
    p.add_argument("--expert", help="the expert sample of the same kit, for its RankFilter")
    add_harness_options(p)
    args = p.parse_args(argv)
    check = Check(args)
    three = check.folder("three", "--bars", "700", "--suffix", ".pro", "--also", "W1,MN1", "--gap", "GBPJPY:690:2")
    try:
        check.texts_equal_tool(SAMPLE, [], "the sample folder")
        check.texts_equal_tool(three, ["W1", "MN1"], "daily, weekly and monthly files with a gap")
        reference = check.buffers_equal_tool(SAMPLE, "the sample folder")
        if not args.quick:
            check.alerts_fire_once(SAMPLE, reference)
            check.states(three)
            if args.expert:
                check.expert_follows_ranking(args.expert, reference)
    except NoObjectTexts:
        print("strength_check: this terminal does not print its objects' texts (Object: lines): skipped")
        return SKIPPED
    except (Mismatch, terminal.Failure) as e:
        print(f"strength_check: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
