"""The terminal kit's indicators and expert in the simulated terminal, against
the tool's rolling history on the same history exports.

  kit_check.py indicator PROGRAM --layer nd|signals [--quick] COMMON...
  kit_check.py expert PROGRAM COMMON...

COMMON: --platform P --dll PATH --tool KESTROVA --files TERMINAL_FILES
        --cache DIR --header MODULE=HEADER --root DIR --work DIR [--cxxflag=FLAG]...
        [--lengths MODULE=TABLE]

indicator: the clean load of the sample folder shows, at every bar both
show, the bits the tool writes, and every bar the tool writes but the last
(still forming on the chart); then each scenario ends in the buffers of a
clean load (a reload, new bars one by one, a symbol whose history is being
updated, broker prefixes and suffixes, a renamed symbol, a gap), or in a
shown state and empty buffers (a missing symbol, too little history, a
parameter the library refuses). --quick runs the first scenarios only (for
the slower runs under wine).

expert: the crossings it reports are the zero crossings of the tool's pair
signal between neighbouring rows (gaps left out), on the chart's own pair by
default; it trades only on the chart's pair.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TOOL = os.path.join(HERE, "..", "..", "tools", "terminal")
sys.path.insert(0, TOOL)
import terminal  # noqa: E402

SAMPLE = os.path.join(HERE, "fixtures", "sample")


class Mismatch(Exception):
    pass


def run(cmd, what):
    result = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if result.returncode != 0:
        raise Mismatch(f"{what} failed with status {result.returncode}:\n{result.stdout}")
    return result.stdout


def read_csv(path):
    """Header, rows {time: [cells]} and the times in file order of a CSV."""
    header, rows = terminal.read_csv(path)
    return header, rows, list(rows)


class Kit:
    def __init__(self, args):
        self.args = args
        os.makedirs(args.work, exist_ok=True)

    def folder(self, name, *options):
        """A folder of exports written by the terminal's files tool."""
        path = os.path.join(self.args.work, name)
        if not os.path.isdir(path):
            run([self.args.files, "sample", path, *options], f"writing the folder {name}")
        return path

    def run_program(self, program, history, sets, harness=(), output=None, chart="EURUSD"):
        cmd = [sys.executable, os.path.join(TOOL, "terminal.py"), "run", program, "--platform", self.args.platform,
               "--cache", self.args.cache, "--header", self.args.header, "--root", self.args.root,
               "--history-tool", self.args.files, "--dll", f"Kestrova.dll={self.args.dll}", "--history", history,
               "--chart", chart]
        for s in sets:
            cmd += ["--set", s]
        if output:
            cmd += ["-o", output]
        for flag in self.args.cxxflag:
            cmd += [f"--cxxflag={flag}"]
        # A first load runs in slices over several events: the timer
        # events after the last tick let it finish before the buffers are
        # written.
        if "--idle-timers" not in harness:
            cmd += ["--idle-timers", "30"]
        for table in self.args.lengths:
            cmd += ["--lengths", table]
        cmd += list(harness)
        return run(cmd, f"{os.path.basename(program)} {' '.join(sets)} {' '.join(harness)}")

    def tool(self, layer, history, options, output, pair="EURUSD"):
        command = ["nd"] if layer == "nd" else ["signals", pair]
        run([self.args.tool, *command, "--history", history, "-q", "-o", output, *options],
            f"kestrova {' '.join(command + options)}")


def same_bits(a, b):
    """Both files write the shortest text that reads back to the double: the
    same text is the same bits."""
    return a == b


def compare_with_tool(indicator_csv, tool_csv, what):
    """At every bar both show the same doubles; the indicator shows every bar
    the tool writes but the last (the chart's forming bar), and no other."""
    head, shown, times = read_csv(indicator_csv)
    tool_head, wrote, tool_times = read_csv(tool_csv)
    if head != tool_head:
        raise Mismatch(f"{what}: columns {head} against the tool's {tool_head}")
    compared = 0
    for t in times:
        cells = shown[t]
        has = [c != "" for c in cells]
        if t not in wrote:
            if any(has):
                raise Mismatch(f"{what}: the indicator shows {t}, which the tool does not write")
            continue
        if t == tool_times[-1]:
            continue
        if not all(has):
            raise Mismatch(f"{what}: the indicator leaves {t} empty; the tool writes {wrote[t]}")
        for name, a, b in zip(head[1:], cells, wrote[t]):
            if not same_bits(a, b):
                raise Mismatch(f"{what}: {name} at {t}: the indicator shows {a}, the tool writes {b}")
            compared += 1
    if compared == 0:
        raise Mismatch(f"{what}: no bar to compare")
    return compared


def expect_same_file(a, b, what):
    with open(a) as x, open(b) as y:
        if x.read() != y.read():
            raise Mismatch(f"{what}: the buffers differ from those of the clean load ({a} against {b})")


def expect_cleared(path, output, state, what):
    _, rows, _ = read_csv(path)
    filled = [t for t, cells in rows.items() if any(c != "" for c in cells)]
    if filled:
        raise Mismatch(f"{what}: buffers not cleared, first value at {filled[0]}")
    if not re.search(state, output):
        raise Mismatch(f"{what}: the state /{state}/ was not shown; the program said:\n{output}")


def indicator(kit, program, layer, quick):
    work = kit.args.work
    csv_of = lambda name: os.path.join(work, f"{name}.csv")  # noqa: E731
    suffix = ["SymbolSuffix=.pro"]
    lines = []

    out = kit.run_program(program, SAMPLE, suffix, output=csv_of("clean"))
    kit.tool(layer, SAMPLE, [], csv_of("tool"))
    lines.append(f"clean load: {compare_with_tool(csv_of('clean'), csv_of('tool'), 'clean load')} values as the tool's")
    # The state is the indicator's own text object, gone with it; the
    # chart's comment is left alone.
    own = re.search(r'^Object: (Kestrova state \d+) created type=OBJ_LABEL .*text="Kestrova [^"]*"$', out, re.M)
    if not own or f"Object: {own.group(1)} deleted" not in out or re.search(r"^Comment: ", out, re.M):
        raise Mismatch(f"clean load: the state is not in a text object of its own, removed at the end:\n{out}")
    lines.append(f"clean load: the state in the text object {own.group(1)}, removed with the indicator")

    same_as_clean = [
        ("reloads and new bars", ["--load-bars", "150", "--reload-after", "0", "--reload-after", "60"]),
        ("GBPUSD being updated", ["--updating", "GBPUSD.pro=6"]),
        # Longer than the ticks last: only the timer, with no ticks (a
        # weekend), brings the history in.
        ("GBPUSD loading over a weekend", ["--updating", "GBPUSD.pro=25", "--idle-timers", "40"]),
    ]
    for name, harness in same_as_clean:
        out = kit.run_program(program, SAMPLE, suffix, harness, csv_of(name.replace(" ", "_")))
        expect_same_file(csv_of(name.replace(" ", "_")), csv_of("clean"), name)
        if harness[0] == "--updating" and "loading the GBPUSD.pro history" not in out:
            raise Mismatch(f"{name}: the loading state was not shown:\n{out}")
        lines.append(f"{name}: the buffers of the clean load")

    brokers = kit.folder("prefixed", "--bars", "300", "--prefix", "FX.", "--suffix", "m",
                         "--gap", "USDCHF:100:2", "--gap", "EURJPY:200:1")
    names = ["SymbolPrefix=FX.", "SymbolSuffix=m"]
    kit.run_program(program, brokers, names, ["--updating", "FX.CHFJPYm=3"], csv_of("prefixed"))
    kit.tool(layer, brokers, [], csv_of("tool_prefixed"))
    n = compare_with_tool(csv_of("prefixed"), csv_of("tool_prefixed"), "prefix, suffix and two gaps")
    lines.append(f"prefix, suffix and two gaps: {n} values as the tool's")
    if layer == "nd":  # the two indicators share the engine: its misbehaviours are tried once
        lines += misbehaving_terminal(kit, program, layer)
    if quick:
        return lines

    renamed = os.path.join(work, "renamed")
    if not os.path.isdir(renamed):
        shutil.copytree(brokers, renamed)
        os.rename(os.path.join(renamed, "FX.GBPUSDm_D1.csv"), os.path.join(renamed, "Cable_D1.csv"))
    kit.run_program(program, renamed, names + ["SymbolMap=GBPUSD=Cable; EURGBP = FX.EURGBPm"], output=csv_of("renamed"))
    expect_same_file(csv_of("renamed"), csv_of("prefixed"), "GBPUSD renamed Cable, through SymbolMap")
    lines.append("renamed symbol: the buffers of the prefixed folder")

    options = ["Count=40", "Shift=2", "Price=4"] + (["Softening=0.5"] if layer == "signals" else [])
    tool_options = ["--count", "40", "--shift", "2", "--price", "typical"]
    tool_options += ["--softening", "0.5"] if layer == "signals" else []
    kit.run_program(program, SAMPLE, suffix + options, output=csv_of("options"))
    kit.tool(layer, SAMPLE, tool_options, csv_of("tool_options"))
    lines.append(f"{' '.join(options)}: {compare_with_tool(csv_of('options'), csv_of('tool_options'), 'options')} "
                 "values as the tool's")

    if layer == "signals":
        # By default the pair is the chart's own.
        kit.run_program(program, SAMPLE, suffix, output=csv_of("gbpjpy"), chart="GBPJPY")
        kit.tool(layer, SAMPLE, [], csv_of("tool_gbpjpy"), pair="GBPJPY")
        n = compare_with_tool(csv_of("gbpjpy"), csv_of("tool_gbpjpy"), "on a GBPJPY chart")
        lines.append(f"on a GBPJPY chart: {n} values as the tool's signals of GBPJPY")

    # The pair programs name the pair in the inputs here: with another suffix
    # the chart's symbol is none of the pairs (a state of its own, below).
    channel = ["Channel=KestrovaEURUSD"] if layer == "signals" else []
    cleared = [
        ("a missing symbol", ["SymbolSuffix=.x"] + channel, r"symbol EURUSD\.x \(for EURUSD\) is not offered here"),
        ("too little history", suffix + ["Count=500"], r"too little history"),
        ("a refused parameter", suffix + ["Width=1", "Damping=0"], r"the library returned -3"),
    ]
    if layer == "signals":
        cleared.append(("a chart that is none of the pairs", ["SymbolSuffix=.x"],
                        r"this chart's symbol EURUSD\.pro is none of the ten pairs"))
    for name, sets, state in cleared:
        out = kit.run_program(program, SAMPLE, sets, output=csv_of(name.replace(" ", "_")))
        expect_cleared(csv_of(name.replace(" ", "_")), out, state, name)
        lines.append(f"{name}: state shown, buffers empty")
    return lines


def with_bad_price(source, target, file_name, row, close):
    """A copy of the folder `source` whose file_name has `close` as the close
    of its row-th bar (a bad tick from the server)."""
    if not os.path.isdir(target):
        shutil.copytree(source, target)
        path = os.path.join(target, file_name)
        with open(path) as f:
            rows = f.read().splitlines()
        fields = rows[row].split(",")
        fields[5] = close
        rows[row] = ",".join(fields)
        with open(path, "w") as f:
            f.write("\n".join(rows) + "\n")
    return target


def expect_drawn_part(path, clean, what):
    """Every value shown equals the clean load's; returns the bars shown."""
    _, rows, _ = read_csv(path)
    _, reference, _ = read_csv(clean)
    shown = 0
    for t, cells in rows.items():
        if not any(c != "" for c in cells):
            continue
        if cells != reference.get(t):
            raise Mismatch(f"{what}: at {t} the indicator shows {cells}, the clean load {reference.get(t)}")
        shown += 1
    return shown


def misbehaving_terminal(kit, program, layer):
    """The kit against a terminal that misbehaves: each scenario ends in what
    a clean load of the same history shows, with the state it passed
    through named."""
    work = kit.args.work
    csv_of = lambda name: os.path.join(work, f"{name}.csv")  # noqa: E731
    suffix = ["SymbolSuffix=.pro"]
    mql5 = program.endswith(".mq5")
    lines = []

    # A close of 0 at one GBPUSD bar is a bar GBPUSD lacks, as the tool's
    # --invalid gap leaves the row out; it is named once.
    bad = with_bad_price(SAMPLE, os.path.join(work, "zero_close"), "GBPUSD.pro_D1.csv", 250, "0")
    out = kit.run_program(program, bad, suffix, output=csv_of("zero_close"))
    kit.tool(layer, bad, ["--invalid", "gap"], csv_of("tool_zero_close"))
    n = compare_with_tool(csv_of("zero_close"), csv_of("tool_zero_close"), "a zero close")
    named = re.findall(r"the GBPUSD\.pro \d{4}\.\d\d\.\d\d 00:00 bar has a price that cannot be used", out)
    if len(named) != 1 or "loading the GBPUSD" in out:
        raise Mismatch(f"a zero close: named {len(named)} times (once expected), or taken for loading:\n{out}")
    lines.append(f"a zero close at one GBPUSD bar: a gap, named once; {n} values as the tool's with --invalid gap")

    arriving = ["--load-bars", "300"]
    error = "4401" if mql5 else "4066"
    scenarios = [
        # name, harness options, what the output must show
        ("GBPCHF stalled for 40 events", ["--stall", "GBPCHF.pro=20-60"], r"waiting for GBPCHF\.pro \(its last bar"),
        (f"a GBPUSD error {error} mid-run", ["--history-error", f"GBPUSD.pro={error}@40-45"],
         r"loading the GBPUSD\.pro history"),
        ("garbage in new buffer elements", ["--garbage"], r"up to date"),
    ]
    for name, harness, state in scenarios:
        file = csv_of(re.sub(r"\W+", "_", name))
        out = kit.run_program(program, SAMPLE, suffix, arriving + harness, file)
        expect_same_file(file, csv_of("clean"), name)
        if not re.search(state, out):
            raise Mismatch(f"{name}: the state /{state}/ was not shown:\n{out}")
        lines.append(f"{name}: state shown, then the buffers of the clean load")

    # What was drawn stays through the error: stopped inside it, the
    # buffers hold at least the bars drawn just before it.
    stop = ["--stop-after", "42", "--idle-timers", "0"]
    kit.run_program(program, SAMPLE, suffix, arriving + ["--stop-after", "39", "--idle-timers", "0"],
                    csv_of("stopped_before_error"))
    kit.run_program(program, SAMPLE, suffix, arriving + ["--history-error", f"GBPUSD.pro={error}@40-45"] + stop,
                    csv_of("stopped_in_error"))
    before = expect_drawn_part(csv_of("stopped_before_error"), csv_of("clean"), "stopped before the error")
    shown = expect_drawn_part(csv_of("stopped_in_error"), csv_of("clean"), "stopped inside the error")
    if shown < before:
        raise Mismatch(f"stopped inside the error: {shown} bars drawn, {before} just before it")
    lines.append(f"stopped inside the error: {shown} bars still drawn ({before} just before it)")

    # A symbol two bars behind while new elements hold garbage: the bars
    # it has not reached are empty, never garbage.
    file = csv_of("lagging_garbage")
    kit.run_program(program, SAMPLE, suffix, arriving + ["--garbage", "--lag", "GBPUSD.pro=2"], file)
    shown = expect_drawn_part(file, csv_of("clean"), "garbage while GBPUSD lags")
    lines.append(f"garbage while GBPUSD lags two bars: {shown} bars as the clean load's, the newer ones empty")

    # A gap filled later and deeper history: the end is the clean load of
    # the whole history, and only the windows they touch are computed again.
    whole = kit.folder("whole", "--bars", "400", "--suffix", ".pro")
    kit.run_program(program, whole, suffix, output=csv_of("whole"))
    for name, late, most in (("a GBPJPY gap filled later", "GBPJPY.pro=250:3@30", None),
                             ("deeper GBPJPY history later", "GBPJPY.pro=0:40@30", None)):
        file = csv_of(re.sub(r"\W+", "_", name))
        out = kit.run_program(program, whole, suffix, arriving + ["--late", late], file)
        expect_same_file(file, csv_of("whole"), name)
        jobs = [int(n) for n in re.findall(r"(\d+) bars computed in", out)]
        if len(jobs) < 2 or jobs[-1] >= jobs[0]:
            raise Mismatch(f"{name}: computed {jobs}: the change should recompute fewer bars than the load")
        lines.append(f"{name}: {jobs[-1]} bars computed again (the load computed {jobs[0]}), then as a clean load")
    return lines


def tool_crossings(path):
    """The zero crossings of the tool's pair signal between neighbouring rows
    (a bar a pair lacks is no row), but for the last row (still forming on
    the chart)."""
    _, wrote, times = read_csv(path)
    crossings = []
    for older, newer in zip(times, times[1:-1]):
        a, b = float(wrote[older][0]), float(wrote[newer][0])
        if a <= 0.0 < b:
            crossings.append((newer, "upwards"))
        elif a >= 0.0 > b:
            crossings.append((newer, "downwards"))
    return crossings


def expert_crossings(out, pair):
    crossing = rf"Kestrova {pair} signal crossed 0 (upwards|downwards) at (\d{{4}})\.(\d\d)\.(\d\d)"
    reported = [(f"{y}-{m}-{d}", way) for way, y, m, d in re.findall("^" + crossing, out, re.M)]
    alerted = re.findall("^Alert: " + crossing, out, re.M)
    return reported, alerted


def expert(kit, program):
    work = kit.args.work
    lines = []
    # The sample has a GBPJPY gap of three bars: on a GBPJPY chart the
    # expert follows GBPJPY by default and sees the crossings across it.
    # MQL5 calculates the indicator in its own thread, here two events
    # behind, and new buffer elements may hold garbage: neither may show
    # as a crossing.
    # Three ticks a bar let the indicator catch up within the bar.
    harness = ["--garbage"] + (["--icustom-lag", "2", "--ticks-per-bar", "3"] if program.endswith(".mq5") else [])
    for chart, extra in (("EURUSD", []), ("GBPJPY", []), ("GBPJPY", harness)):
        out = kit.run_program(program, SAMPLE, ["SymbolSuffix=.pro", "EnableTrading=true"], extra, chart=chart)
        reported, alerted = expert_crossings(out, chart)
        signals = os.path.join(work, f"tool_signals_{chart}.csv")
        kit.tool("signals", SAMPLE, [], signals, pair=chart)
        expected = tool_crossings(signals)
        if not expected:
            raise Mismatch(f"the tool's {chart} signal never crosses 0 on the sample: nothing to compare")
        if reported != expected:
            raise Mismatch(f"on {chart}: the expert reported {reported}\nthe tool's signal crosses at {expected}")
        if len(alerted) != len(expected):
            raise Mismatch(f"on {chart}: {len(alerted)} alerts for {len(expected)} crossings")
        if "trading is on" not in out:
            raise Mismatch(f"on {chart}: EnableTrading=true was not taken:\n{out}")
        how = f" ({' '.join(extra)})" if extra else ""
        lines.append(f"on {chart}{how}: {len(expected)} crossings, as the tool's {chart} signal crosses 0")
    # Attached to a chart of 300 bars: the indicator, made by iCustom, gets
    # no timer events and finishes its sliced first load on the ticks; from
    # then on every crossing is seen.
    out = kit.run_program(program, SAMPLE, ["SymbolSuffix=.pro"], ["--load-bars", "300", "--ticks-per-bar", "2"])
    reported, _ = expert_crossings(out, "EURUSD")
    expected = tool_crossings(os.path.join(work, "tool_signals_EURUSD.csv"))
    _, _, times = read_csv(os.path.join(work, "tool_signals_EURUSD.csv"))
    later = [c for c in expected if c[0] >= times[-80]]
    if not reported or reported != expected[-len(reported):] or reported[-len(later):] != later:
        raise Mismatch(f"attached to 300 bars: the expert reported {reported}\nthe tool's signal crosses at {expected}")
    lines.append(f"attached to a chart of 300 bars: {len(reported)} crossings, the tool's from the load on")
    quiet = kit.run_program(program, SAMPLE, ["SymbolSuffix=.pro"])
    if "trading is on" in quiet or "order failed" in quiet or "deal failed" in quiet:
        raise Mismatch(f"the expert traded with trading off:\n{quiet}")
    other = kit.run_program(program, SAMPLE, ["SymbolSuffix=.pro", "EnableTrading=true", "Channel=KestrovaGBPJPY"])
    if "trading is on" in other or "trading is off: the signal is of GBPJPY" not in other:
        raise Mismatch(f"the expert would trade EURUSD on GBPJPY's signal:\n{other}")
    if not expert_crossings(other, "GBPJPY")[0]:
        raise Mismatch(f"with Channel GBPJPY on a EURUSD chart no GBPJPY crossing was marked:\n{other}")
    lines.append("no trade with trading off, nor on another pair's signal")
    return lines


def add_harness_options(parser):
    """The options every kit check takes for the harness it builds and runs
    (tests/terminal/CMakeLists.txt passes them)."""
    parser.add_argument("--quick", action="store_true")
    parser.add_argument("--cxxflag", action="append", default=[],
                        help="a flag for compiling and linking the harness (a sanitizer's, for one)")
    for option in ("--platform", "--dll", "--tool", "--files", "--cache", "--header", "--root", "--work"):
        parser.add_argument(option, required=True)
    parser.add_argument("--lengths", action="append", default=[], metavar="MODULE=TABLE",
                        help="the DLL's table of array lengths, for the size checks of its calls")


def report(args, run):
    """Prints the lines of the check `run` makes, each named by program and
    platform (exit status 0), or its mismatch (exit status 1)."""
    try:
        lines = run()
    except Mismatch as e:
        print(f"{args.program} ({args.platform}): {e}", file=sys.stderr)
        return 1
    for line in lines:
        print(f"{os.path.basename(args.program)} ({args.platform}): {line}")
    return 0


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("kind", choices=["indicator", "expert"])
    parser.add_argument("program")
    parser.add_argument("--layer", choices=["nd", "signals"])
    add_harness_options(parser)
    args = parser.parse_args(argv)
    kit = Kit(args)
    program = os.path.abspath(args.program)
    if args.kind == "indicator":
        return report(args, lambda: indicator(kit, program, args.layer, args.quick))
    return report(args, lambda: expert(kit, program))  # one run: --quick changes nothing


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
