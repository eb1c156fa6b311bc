"""The driver's build cache never runs stale code: an edit anywhere in a
program's include closure, however deep, changes what runs."""

import os
import subprocess
import sys

import pytest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
DRIVER = os.path.join(ROOT, "tools", "terminal", "terminal.py")
SAMPLE = os.path.join(HERE, "fixtures", "sample")
FILES = os.environ.get("KESTROVA_TERMINAL_FILES")
# The suite's cache, when given, so that the harness runtime is not
# compiled again.
CACHE = os.environ.get("KESTROVA_TERMINAL_CACHE")

pytestmark = pytest.mark.skipif(not FILES, reason="KESTROVA_TERMINAL_FILES names the kestrova_terminal_files tool")


def run(program, cache):
    result = subprocess.run([sys.executable, DRIVER, "run", str(program), "--platform", "native", "--cache",
                             str(cache), "--root", str(program.parents[2]), "--files", FILES, "--history", SAMPLE],
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    assert result.returncode == 0, result.stdout
    return result.stdout


def test_an_edited_nested_include_changes_what_runs(tmp_path):
    kit = tmp_path / "MQL4"
    (kit / "Scripts").mkdir(parents=True)
    (kit / "Include").mkdir()
    program = kit / "Scripts" / "Nested.mq4"
    program.write_text('#property strict\n#include <Outer.mqh>\nvoid OnStart() { Print("word ", Word()); }\n')
    (kit / "Include" / "Outer.mqh").write_text('#include "Inner.mqh"\n')
    inner = kit / "Include" / "Inner.mqh"
    cache = CACHE or tmp_path / "cache"
    for word in ("first", "second", "first"):
        inner.write_text(f'string Word() {{ return("{word}"); }}\n')
        assert f"word {word}" in run(program, cache)
