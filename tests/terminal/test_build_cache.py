"""The driver's build cache never runs stale code: an edit anywhere in a
program's include closure, however deep, changes what runs."""

import subprocess
import sys

import pytest

from conftest import CACHE, DRIVER, FILES, SAMPLE

pytestmark = pytest.mark.skipif(not FILES, reason="KESTROVA_TERMINAL_FILES names the kestrova_terminal_files tool")


def run(program, cache):
    result = subprocess.run([sys.executable, DRIVER, "run", str(program), "--platform", "native", "--cache",
                             str(cache), "--root", str(program.parents[2]), "--history-tool", FILES, "--history", SAMPLE],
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
