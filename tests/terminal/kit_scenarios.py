"""The terminal kit under a terminal that misbehaves: each scenario runs a kit
program on a short history with one misbehaviour of the simulated terminal
and prints what the kit made of it, against the clean run.

  kit_scenarios.py indicator PROGRAM [--quick] COMMON...
  kit_scenarios.py expert PROGRAM COMMON...

COMMON as for kit_check.py. A scenario fails only when the misbehaviour did
not happen or did not reach the program (the terminal's own account of it,
a run that stops); what the kit does with it is reported, not judged, so
that the kit can be mended against these runs. --quick runs the first
scenarios only (under wine).
"""

import argparse
import os
import re
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from kit_check import Kit, Mismatch, add_harness_options, read_csv, report  # noqa: E402

BARS, LOADED = "160", "140"  # the history, and the bars of the first load
MIDDLE = 21                  # an event in the middle of the run: the bar after ten new ones, first tick
OTHER = "GBPJPY.pro"


def shown(path):
    """{time: cells} of the bars with a value."""
    _, rows, _ = read_csv(path)
    return {t: cells for t, cells in rows.items() if any(c != "" for c in cells)}


def compare(path, clean):
    """What the buffers show against the clean run's, in words."""
    ours, theirs = shown(path), shown(clean)
    if ours == theirs:
        return "the buffers of the clean run"
    missing = sorted(t for t in theirs if t not in ours)
    extra = sorted(t for t in ours if t not in theirs)
    changed = sorted(t for t in ours if t in theirs and ours[t] != theirs[t])
    parts = []
    if missing:
        parts.append(f"{len(missing)} of the clean run's {len(theirs)} bars empty ({missing[0]} ... {missing[-1]})")
    if changed:
        parts.append(f"{len(changed)} bars with other values ({changed[0]} ... {changed[-1]})")
    if extra:
        parts.append(f"{len(extra)} bars the clean run leaves empty ({extra[0]} ... {extra[-1]})")
    return "; ".join(parts)


def states(output):
    """The states the kit showed (its comments and the texts of its chart
    objects), in order, once each."""
    seen = []
    shown = r'^Comment: (.*)$|^Object: .+? (?:created|changed) type=.*? text="((?:[^"\\]|\\.)*)"'
    for comment, label in re.findall(shown, output, re.M):
        text = comment or label
        if text and text not in seen:
            seen.append(text)
    if len(seen) > 6:
        seen = seen[:3] + [f"... {len(seen) - 5} more ..."] + seen[-2:]
    return "states shown: " + ("; ".join(seen) if seen else "none")


def expect(output, pattern, what):
    if not re.search(pattern, output, re.M):
        raise Mismatch(f"{what}: the terminal's account /{pattern}/ is missing:\n{output[-3000:]}")


def bad_prices(kit, folder):
    """The folder with one GBPJPY close of 0: a bad tick the server sent."""
    bad = os.path.join(kit.args.work, "zero-price")
    if not os.path.isdir(bad):
        shutil.copytree(folder, bad)
        path = os.path.join(bad, "GBPJPY.pro_D1.csv")
        with open(path) as f:
            lines = f.read().splitlines()
        fields = lines[100].split(",")
        fields[5] = "0"
        lines[100] = ",".join(fields)
        with open(path, "w") as f:
            f.write("\n".join(lines) + "\n")
    return bad


def indicator(kit, program, quick):
    mql4 = program.endswith(".mq4")
    folder = kit.folder("short", "--bars", BARS, "--suffix", ".pro")
    sets = ["SymbolSuffix=.pro", "Count=40"]
    load = ["--load-bars", LOADED]
    csv = lambda name: os.path.join(kit.args.work, re.sub(r"\W+", "_", name) + ".csv")  # noqa: E731
    lines = []

    def scenario(name, harness, account, clean="clean", history=folder):
        out = kit.run_program(program, history, sets, load + harness, csv(name))
        if account:
            expect(out, account, name)
        lines.append(f"{name}: {compare(csv(name), csv(clean))}; {states(out)}")
        return out

    kit.run_program(program, folder, sets, load, csv("clean"))
    kit.run_program(program, folder, sets, load + ["--stop-after", str(MIDDLE)], csv("clean at the middle"))
    error = "4066" if mql4 else "4401"
    failed = rf"{re.escape(OTHER)}: [1-9]\d* requests failed with a history error"
    scenario(f"{OTHER} {error} at event {MIDDLE}, seen then",
             ["--history-error", f"{OTHER}={error}@{MIDDLE}", "--stop-after", str(MIDDLE)], failed,
             clean="clean at the middle")
    scenario(f"{OTHER} 3 bars behind", ["--lag", f"{OTHER}=3"], rf"{re.escape(OTHER)}: 3 bars behind the chart")
    scenario("garbage in new elements, a symbol 3 bars behind", ["--garbage", "--lag", f"{OTHER}=3"],
             r"[1-9]\d* new buffer elements held garbage", clean=f"{OTHER} 3 bars behind")
    if quick:
        return lines

    scenario(f"{OTHER} {error} at event {MIDDLE}, at the end", ["--history-error", f"{OTHER}={error}@{MIDDLE}"],
             failed)
    if mql4:
        scenario(f"{OTHER} 4073 at event {MIDDLE}, seen then",
                 ["--history-error", f"{OTHER}=4073@{MIDDLE}", "--stop-after", str(MIDDLE)], failed,
                 clean="clean at the middle")
    scenario(f"{OTHER} stalls from event {MIDDLE}", ["--stall", f"{OTHER}={MIDDLE}"],
             rf"{re.escape(OTHER)}: no new bars from event {MIDDLE}")
    scenario(f"{OTHER} not synchronised at event {MIDDLE}, seen then",
             ["--unsynchronised", f"{OTHER}={MIDDLE}", "--stop-after", str(MIDDLE)],
             rf"{re.escape(OTHER)}: [1-9]\d* answers while not synchronised", clean="clean at the middle")
    kit.run_program(program, folder, sets, load + ["--stop-after", str(MIDDLE - 1)], csv("clean before"))
    for what, late in (("a gap of 3 bars filled", "100:3"), ("40 bars of deeper history", "0:40")):
        arrived = rf"{re.escape(OTHER)}: \d+ bars from bar \d+ arrived at event {MIDDLE}"
        scenario(f"{what} at event {MIDDLE}, before it",
                 ["--late", f"{OTHER}={late}@{MIDDLE}", "--stop-after", str(MIDDLE - 1)], arrived,
                 clean="clean before")
        scenario(f"{what} at event {MIDDLE}, at the end", ["--late", f"{OTHER}={late}@{MIDDLE}"], arrived)
    # The history reader passes the bad price on; the run must not refuse it.
    scenario("a GBPJPY close of 0", [], None, history=bad_prices(kit, folder))
    return lines


def expert(kit, program):
    folder = kit.folder("short", "--bars", BARS, "--suffix", ".pro")
    sets = ["SymbolSuffix=.pro", "Count=40"]
    crossing = r"^Kestrova EURUSD signal crossed 0 (?:upwards|downwards) at (\S+)"

    def crossings(harness, account=None, what=""):
        out = kit.run_program(program, folder, sets, harness)
        if account:
            expect(out, account, what)
        return re.findall(crossing, out, re.M)

    clean = crossings([])
    lines = [f"clean run: {len(clean)} crossings"]
    for events in (1, 3):
        late = crossings(["--icustom-lag", str(events)], r"[1-9]\d* iCustom reads came before the indicator",
                         f"iCustom {events} events behind")
        lines.append(f"its iCustom indicator {events} events behind: {len(late)} crossings, "
                     f"{'the clean run' if late == clean else 'not those of the clean run'}")
    # The indicator retries a loading history on its timer; as an iCustom
    # indicator it gets no timer events by default.
    loading = ["--updating", f"{OTHER}=200", "--idle-timers", "3"]
    without = crossings(loading)
    with_timers = crossings(loading + ["--icustom-timers"])
    lines.append(f"{OTHER} loading for 200 requests: {len(without)} crossings without timer events for the "
                 f"indicator, {len(with_timers)} with them")
    return lines


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("kind", choices=["indicator", "expert"])
    parser.add_argument("program")
    add_harness_options(parser)
    args = parser.parse_args(argv)
    kit = Kit(args)
    program = os.path.abspath(args.program)
    if args.kind == "indicator":
        return report(args, lambda: indicator(kit, program, args.quick))
    return report(args, lambda: expert(kit, program))


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
