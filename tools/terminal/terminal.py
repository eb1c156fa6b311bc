"""Builds and runs MQL programs in the simulated terminal.

  terminal.py build PROGRAM --platform native|w32|w64 --cache DIR [--header MODULE=HEADER]...
  terminal.py run PROGRAM --platform ... --cache DIR --history-tool TOOL --history DIR [--chart SYMBOL]
                  [--period D1] [--files DIR] [--set NAME=VALUE]... [--dll MODULE=PATH]... [-o CSV] [--expect REGEX]
                  [harness options: --load-bars N --ticks-per-bar T --reload-after N --updating SYMBOL=K
                   --idle-timers N --no-dlls]

The harness runtime is compiled once per platform and language into the
cache; a program is translated again on every run, and an object is
compiled again whenever its key changes: the compiler, its flags and the
contents of every file the source includes, however deep. The harness is
linked again whenever an object changed. Exit status: 0 ran to the end; 3 translation error; 4 compile
error (the compiler's messages name the MQL file and line); 5 a DLL or an
export missing; 6 the program failed (OnInit, a critical runtime error);
7 the harness crashed; 2 bad arguments or input.
"""

import argparse
import fcntl
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import translate  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
RUNTIME = os.path.join(HERE, "runtime")
RUNTIME_SOURCES = ["builtins.cpp", "chart_objects.cpp", "files.cpp", "terminal.cpp", "timeframes.cpp", "imports.cpp",
                   "platform.cpp", "harness_main.cpp"]
COMPILERS = {
    "native": "g++",
    "w32": "i686-w64-mingw32-g++-posix",
    "w64": "x86_64-w64-mingw32-g++-posix",
}
# What MetaEditor refuses and what its strict mode warns about (loss of
# data from a real number, sign mismatches, unused variables, hidden
# globals) both fail. -Wfloat-conversion, not -Wconversion: MQL converts a
# long or ulong to double without a word (GetMicrosecondCount() / 1000.0),
# and GCC cannot tell those apart from narrowings between integers.
STRICT = ["-Werror", "-Wall", "-Wextra", "-Wfloat-conversion", "-Wsign-conversion", "-Wshadow",
          "-Wno-unused-parameter", "-Wno-missing-field-initializers"]
COMMON = ["-std=c++20", "-O1", "-ffp-contract=off", "-fno-fast-math", "-fmax-errors=20"]


# What the run printed (the program's output, the harness's and the
# driver's messages), for --expect.
TRANSCRIPT = []


class Failure(Exception):
    def __init__(self, status, message):
        super().__init__(message)
        self.status = status


def platform_flags(platform):
    if platform == "w32":
        return ["-msse2", "-mfpmath=sse"]
    return []


def link_flags(platform):
    if platform == "native":
        return ["-pthread", "-ldl"]
    return ["-static", "-static-libgcc", "-static-libstdc++"]


def run_compiler(args):
    result = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    return result.returncode, result.stdout


_COMPILER_IDS = {}


def compiler_id(platform):
    """The compiler's path and version: a cache key, so that another
    compiler never reuses an object."""
    if platform not in _COMPILER_IDS:
        compiler = shutil.which(COMPILERS[platform]) or COMPILERS[platform]
        try:
            version = subprocess.run([compiler, "--version"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                     text=True).stdout
        except OSError:
            raise Failure(2, f"{COMPILERS[platform]} is needed for the {platform} harness") from None
        _COMPILER_IDS[platform] = f"{os.path.realpath(compiler)}\n{version}"
    return _COMPILER_IDS[platform]


INCLUDE_RE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.M)


def include_closure(source, search):
    """Every file `source` includes with #include "...", however deep,
    found as the compiler finds it (beside the including file, then in the
    `search` folders), with the source itself, in a fixed order. The
    compiler's own headers (<...>) belong to the compiler's key."""
    seen, pending = [], [os.path.abspath(source)]
    while pending:
        path = pending.pop()
        if path in seen:
            continue
        seen.append(path)
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        for name in INCLUDE_RE.findall(text):
            for base in [os.path.dirname(path), *search]:
                candidate = name if os.path.isabs(name) else os.path.join(base, name)
                if os.path.isfile(candidate):
                    pending.append(os.path.abspath(candidate))
                    break
    return sorted(seen)


def content_key(command, files):
    """A digest of a compiler command and the contents of the files it
    reads: the same key, the same object."""
    digest = hashlib.sha256("\0".join(command).encode())
    for path in files:
        digest.update(b"\0" + path.encode() + b"\0")
        with open(path, "rb") as f:
            digest.update(f.read())
    return digest.hexdigest()[:20]


def compile_object(platform, command, source, search, folder, stem):
    """Compiles `source` with `command` (the compiler's arguments before
    "-c") into FOLDER/STEM.KEY.o, keyed by the compiler, the command and
    every file the source includes; an object of the same key is reused,
    older objects of the stem are removed."""
    key = content_key([compiler_id(platform), *command], include_closure(source, search))
    obj = os.path.join(folder, f"{stem}.{key}.o")
    if os.path.exists(obj):
        return obj, None
    os.makedirs(folder, exist_ok=True)
    status, output = run_compiler([*command, "-c", source, "-o", obj + ".tmp"])
    if status != 0:
        return None, output.rstrip()
    for old in os.listdir(folder):
        if old.startswith(stem + ".") and old.endswith(".o") and old != os.path.basename(obj):
            os.remove(os.path.join(folder, old))
    os.replace(obj + ".tmp", obj)
    return obj, None


class Cache:
    """The cache folder, locked while it is written."""

    def __init__(self, root):
        self.root = os.path.abspath(root)
        os.makedirs(self.root, exist_ok=True)
        self.lock = open(os.path.join(self.root, ".lock"), "w")

    def __enter__(self):
        fcntl.flock(self.lock, fcntl.LOCK_EX)
        return self

    def __exit__(self, *exc):
        fcntl.flock(self.lock, fcntl.LOCK_UN)


def runtime_objects(cache, platform, version, flags):
    folder = os.path.join(cache.root, f"runtime-{platform}-mql{version}")
    objects = []
    for source in RUNTIME_SOURCES:
        command = [COMPILERS[platform], *COMMON, *platform_flags(platform), *flags, f"-DMQL_VERSION={version}",
                   "-Wall", "-Wextra", "-Werror", "-I", RUNTIME]
        obj, errors = compile_object(platform, command, os.path.join(RUNTIME, source), [RUNTIME], folder,
                                     source.replace(".cpp", "") + "-" + flags_tag(flags))
        if errors is not None:
            raise Failure(4, f"the harness runtime does not compile:\n{errors}")
        objects.append(obj)
    return objects


def flags_tag(flags):
    return hashlib.sha256(" ".join(flags).encode()).hexdigest()[:8] if flags else "plain"


def compile_program(cache, platform, version, cpp, flags):
    """Compiles a translated program; the object is reused while the
    translation, everything it includes, the compiler and its flags are
    unchanged."""
    command = [COMPILERS[platform], *COMMON, *platform_flags(platform), *flags, f"-DMQL_VERSION={version}", *STRICT,
               "-isystem", RUNTIME]
    obj, errors = compile_object(platform, command, cpp, [RUNTIME], os.path.dirname(cpp), os.path.basename(cpp))
    if errors is not None:
        raise Failure(4, errors)
    return obj


def link(platform, objects, exe, flags):
    """Links the harness again whenever an object, the compiler or the
    link flags changed: the stamp beside the executable is the digest of
    all of them."""
    command = [COMPILERS[platform], *objects, "-o", exe + ".tmp", *flags, *link_flags(platform)]
    key = content_key([compiler_id(platform), *command], objects)
    stamp = exe + ".key"
    if os.path.exists(exe) and os.path.exists(stamp):
        with open(stamp) as f:
            if f.read() == key:
                return
    status, output = run_compiler(command)
    if status != 0:
        raise Failure(4, f"linking the harness failed:\n{output}")
    os.replace(exe + ".tmp", exe)
    with open(stamp, "w") as f:
        f.write(key)


def build(program, platform, cache_dir, headers, root, flags=(), lengths=None):
    """Translates and compiles the program and every indicator it names in
    iCustom; returns the harness executable."""
    program = os.path.abspath(program)
    version = 4 if program.lower().endswith(".mq4") else 5
    if platform == "w32" and version == 5:
        raise Failure(2, "MQL5 programs run in the 64-bit harness (w64 or native)")
    if platform == "w64" and version == 4:
        raise Failure(2, "MQL4 programs run in the 32-bit harness (w32 or native)")
    with Cache(cache_dir) as cache:
        name = os.path.splitext(os.path.basename(program))[0]
        out_dir = os.path.join(cache.root, platform, name)
        objects = []
        pending, seen = [program], set()
        while pending:
            path = pending.pop()
            if path in seen:
                continue
            seen.add(path)
            unit_dir = os.path.join(out_dir, os.path.splitext(os.path.basename(path))[0])
            try:
                cpp, facts = translate.translate_program(path, unit_dir, headers, root, lengths)
            except translate.TranslationError as e:
                raise Failure(3, str(e)) from None
            objects.append(compile_program(cache, platform, version, cpp, list(flags)))
            for custom in sorted(facts.customs):
                found = find_indicator(custom, path, version)
                if found:
                    pending.append(found)
        objects += runtime_objects(cache, platform, version, list(flags))
        exe = os.path.join(out_dir, "harness" + ("" if platform == "native" else ".exe"))
        link(platform, objects, exe, list(flags))
        return exe


def find_indicator(name, caller, version):
    """An indicator named in iCustom: relative to the MQL folder's
    Indicators (a leading backslash: to the MQL folder), else beside the
    caller."""
    rel = name.replace("\\", "/").lstrip("/")
    ext = ".mq4" if version == 4 else ".mq5"
    if not rel.lower().endswith(ext):
        rel = os.path.splitext(rel)[0] + ext
    mql_root = os.path.dirname(os.path.dirname(caller))
    for base in (os.path.join(mql_root, "Indicators"), mql_root, os.path.dirname(caller)):
        path = os.path.join(base, rel)
        if os.path.isfile(path):
            return os.path.abspath(path)
    return None


def pairs(options):
    """MODULE=PATH options as a dict."""
    return dict(o.split("=", 1) for o in options)


def wine_command(platform):
    if platform == "native":
        return []
    wine = shutil.which("wine") or shutil.which("wine64")
    if not wine:
        raise Failure(2, "wine is needed to run the Windows harness")
    return [wine]


def to_windows_path(path, platform):
    if platform == "native":
        return path
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def run(args):
    exe = build(args.program, args.platform, args.cache, pairs(args.header), args.root, args.cxxflag,
                pairs(args.lengths))
    work = os.path.join(os.path.abspath(args.cache), "runs", f"{os.getpid()}")
    os.makedirs(work, exist_ok=True)
    # The terminal's files folder: the one given, else a temporary one that
    # is kept (and named) only when the program leaves files in it.
    files = os.path.abspath(args.files) if args.files else tempfile.mkdtemp(prefix="mql-terminal-files-")
    os.makedirs(files, exist_ok=True)
    try:
        history = os.path.join(work, "history.txt")
        result = subprocess.run([args.history_tool, "history", args.history, history] + ([args.period] if args.period else []),
                                stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, text=True)
        if result.returncode != 0:
            raise Failure(2, result.stdout.strip())
        harness = [*wine_command(args.platform), exe, "--program",
                   os.path.splitext(os.path.basename(args.program))[0], "--history",
                   to_windows_path(history, args.platform)]
        # Each further timeframe: the files the tool's --period picks for it.
        for timeframe in [t for t in (args.timeframes or "").split(",") if t]:
            more = os.path.join(work, f"history-{timeframe}.txt")
            result = subprocess.run([args.history_tool, "history", args.history, more, timeframe], stdout=subprocess.PIPE,
                                    stderr=subprocess.STDOUT, text=True)
            if result.returncode != 0:
                raise Failure(2, f"--timeframes {timeframe}: {result.stdout.strip()}")
            harness += ["--more-history", to_windows_path(more, args.platform)]
        if args.chart:
            harness += ["--chart", args.chart]
        if args.period:
            harness += ["--period", args.period]
        harness += ["--files", to_windows_path(files, args.platform)]
        for s in args.set:
            harness += ["--set", s]
        for d in args.dll:
            module, path = d.split("=", 1)
            harness += ["--dll", f"{module}={to_windows_path(path, args.platform)}"]
        status_file = os.path.join(work, "status.txt")
        harness += ["--status", to_windows_path(status_file, args.platform)]
        raw = os.path.join(work, "buffers.txt")
        if args.output:
            harness += ["--out", to_windows_path(raw, args.platform)]
        harness += args.harness_options
        env = dict(os.environ)
        env.setdefault("WINEDEBUG", "-all")
        # The output goes to files, not pipes: a wineserver started by this
        # run inherits them and may outlive the harness (serving other wine
        # programs), and a pipe would not end until it does.
        with open(os.path.join(work, "stdout.txt"), "w+", encoding="utf-8") as out, \
                open(os.path.join(work, "stderr.txt"), "w+", encoding="utf-8") as err:
            status = subprocess.run(harness, stdout=out, stderr=err, stdin=subprocess.DEVNULL, env=env).returncode
            out.seek(0)
            err.seek(0)
            stdout, stderr = out.read(), err.read()
        TRANSCRIPT.append(stdout)
        TRANSCRIPT.append(stderr)
        sys.stdout.write(stdout)
        sys.stderr.write(stderr)
        sys.stdout.flush()
        # The harness writes the status it ends with; an exit status it did
        # not write (the system ended it) is a crash whatever its number.
        reported = None
        if os.path.exists(status_file):
            with open(status_file, encoding="utf-8") as f:
                text = f.read().strip()
            reported = int(text) if text.isdigit() else None
        if reported != status or status not in (0, 2, 5, 6, 7):
            raise Failure(7, f"the harness crashed (exit status {status}{describe_exit(status, args.platform)}, no report of its own)")
        if status != 0:
            return status
        if args.output:
            result = subprocess.run([args.history_tool, "csv", raw, args.output], stdout=subprocess.PIPE,
                                    stderr=subprocess.STDOUT, text=True)
            if result.returncode != 0:
                raise Failure(2, result.stdout.strip())
            with open(args.output, encoding="utf-8") as f:
                TRANSCRIPT.append(f.read())  # for --expect
            if args.compare_csv:
                compare_csv(args.output, args.compare_csv)
        return 0

    finally:
        shutil.rmtree(work, ignore_errors=True)
        if not args.files:
            if os.listdir(files):
                print(f"mql-terminal: the program's files are in {files} (a temporary folder; --files DIR "
                      "chooses one)", file=sys.stderr)
            else:
                os.rmdir(files)


def describe_exit(status, platform):
    """What an exit status the harness did not choose means."""
    if status < 0:
        return f": signal {-status}"
    if platform == "native":
        return ""
    windows = {5: "0xC0000005 access violation", 0x74: "0xC0000374 heap corruption",
               0x09: "0xC0000409 stack buffer overrun", 0xFD: "0xC00000FD stack overflow"}
    return f": under wine the low byte of Windows exception {windows[status]}" if status in windows else ""


def read_csv(path):
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    if not lines:
        raise Failure(2, f"{path}: empty")
    header = lines[0].split(",")
    rows = {}
    for line in lines[1:]:
        cells = line.split(",")
        rows[cells[0]] = cells[1:]
    return header, rows


def compare_csv(ours, reference):
    """At every bar both files show, column by column in order, the values
    must be the same text: both are written in the shortest form that reads
    back to the same double, so equal text is equal bits."""
    header, rows = read_csv(ours)
    ref_header, ref_rows = read_csv(reference)
    if len(header) != len(ref_header):
        raise Failure(1, f"{ours} has columns {header[1:]}, {reference} has {ref_header[1:]}")
    compared, bars, mismatches = 0, 0, []
    for time, cells in rows.items():
        other = ref_rows.get(time)
        if other is None:
            continue
        shown = False
        for c, (a, b) in enumerate(zip(cells, other)):
            if a == "" or b == "":
                continue
            shown = True
            compared += 1
            if a != b:
                mismatches.append(f"{time} {header[c + 1]}: {a} against {b}")
        bars += shown
    if mismatches:
        raise Failure(1, f"{len(mismatches)} of {compared} values differ from {reference}:\n  " +
                      "\n  ".join(mismatches[:10]))
    if compared == 0:
        raise Failure(1, f"no bar of {ours} has values where {reference} has them")
    message = f"compared {compared} values at {bars} bars with {os.path.basename(reference)}: all equal"
    print(f"mql-terminal: {message}", file=sys.stderr)
    TRANSCRIPT.append(message)

def main(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="command", required=True)
    for name in ("build", "run"):
        p = sub.add_parser(name)
        p.add_argument("program")
        p.add_argument("--platform", choices=sorted(COMPILERS), default="native")
        p.add_argument("--cache", required=True, help="folder for the translations and compiled harnesses")
        p.add_argument("--header", action="append", default=[], metavar="MODULE=HEADER",
                       help="the C header of a DLL: its imports' prototypes must match it")
        p.add_argument("--lengths", action="append", default=[], metavar="MODULE=TABLE",
                       help="a DLL's table of array lengths: its calls check each array's size")
        p.add_argument("--root", default=os.getcwd())
        p.add_argument("--cxxflag", action="append", default=[],
                       help="a flag for compiling and linking the harness (a sanitizer's, for one)")
        if name == "run":
            p.add_argument("--history-tool", required=True, help="the native kestrova_terminal_files tool")
            p.add_argument("--files", metavar="DIR",
                           help="the terminal's files folder (default: a temporary folder, named when the program "
                                "leaves files in it)")
            p.add_argument("--history", required=True)
            p.add_argument("--chart")
            p.add_argument("--period")
            p.add_argument("--timeframes", metavar="H4,D1",
                           help="further timeframes of the folder the programs may ask for")
            p.add_argument("--set", action="append", default=[])
            p.add_argument("--dll", action="append", default=[], metavar="MODULE=PATH")
            p.add_argument("-o", "--output")
            p.add_argument("--compare-csv", metavar="CSV",
                           help="with -o: the values must equal this CSV's, bit for bit, at every bar both show")
            p.add_argument("--expect", help="fail unless the output (the program's and the messages) matches "
                                            "this regular expression")
            p.add_argument("--expect-status", type=int,
                           help="succeed only when the run ends with this status (and --expect matches)")
    args, rest = parser.parse_known_args(argv)
    args.harness_options = rest
    if rest and args.command != "run":
        parser.error(f"unknown options {' '.join(rest)}")
    try:
        if args.command == "build":
            print(build(args.program, args.platform, args.cache, pairs(args.header), args.root, args.cxxflag,
                        pairs(args.lengths)))
            return 0
        status = run(args)
    except Failure as e:
        print(f"mql-terminal: {e}", file=sys.stderr)
        TRANSCRIPT.append(str(e))
        status = e.status
    if args.command != "run" or (args.expect is None and args.expect_status is None):
        return status
    wanted = 0 if args.expect_status is None else args.expect_status
    if status != wanted:
        print(f"mql-terminal: ended with status {status}, expected {wanted}", file=sys.stderr)
        return 1
    if args.expect and not re.search(args.expect, "\n".join(TRANSCRIPT), re.M):
        print(f"mql-terminal: the output does not match {args.expect!r}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
