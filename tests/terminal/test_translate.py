"""The translator, case by case: an MQL4 snippet and a fragment of the C++ it
must give, or the error (file and line) it must stop with."""

import os
import re
import sys

import pytest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "terminal"))
import translate  # noqa: E402


def error(line, text):
    return ("error", rf"case\.mq4:{line}: error: .*{text}")


def gives(fragment):
    return ("gives", fragment)


IMPORT = '#import "X.dll"\n{}\n#import\n'

CASES = [
    # What C++ has and MQL has not stops at its line.
    ("auto", "void OnStart()\n{\n   auto x = 1;\n}\n", error(3, "'auto' is C\\+\\+")),
    ("lambda", "void OnStart()\n{\n   int y = [](int a) { return a; }(1);\n}\n", error(3, "lambda")),
    ("static_cast", "void OnStart()\n{\n   int x = static_cast<int>(2.5);\n}\n", error(3, "'static_cast' is C\\+\\+")),
    ("reinterpret_cast", "void OnStart()\n{\n   long p = reinterpret_cast<long>(0);\n}\n", error(3, "reinterpret_cast")),
    ("nullptr", "void OnStart()\n{\n   string s = nullptr;\n}\n", error(3, "'nullptr' is C\\+\\+.*NULL")),
    ("brace initialisation", "void OnStart()\n{\n   int x{5};\n}\n", error(3, "brace initialisation")),
    ("brace initialisation, empty", "double Level{};\nvoid OnStart() {}\n", error(1, "brace initialisation")),
    ("std types", "void OnStart()\n{\n   std::vector<double> v;\n}\n", error(3, "'std::' is C\\+\\+")),
    # The MQL rules for DLL parameters.
    ("a string array to a DLL", IMPORT.format("int Names(string &names[]);"), error(2, "string array")),
    ("a structure holding a string to a DLL",
     "struct Named\n{\n   string name;\n   int id;\n};\n" + IMPORT.format("int Take(Named &n);"),
     error(7, "Named holds a string")),
    # MQL's own forms become C++.
    ("dynamic and static arrays", "double a[];\ndouble b[] = {1, 2};\nint c[3];\nvoid OnStart() {}\n",
     gives("::mql::Array<double> a;\n::mql::StaticArray<double, (2)> b = {1, 2};\n::mql::StaticArray<int, (3)> c;")),
    ("array parameters", "void Fill(double &out[], const int &in[]) {}\nvoid OnStart() {}\n",
     gives("void Fill(::mql::Array<double> &out, const ::mql::Array<int> &in) {}")),
    ("long is 64 bits", "long x = 1;\nvoid OnStart() {}\n", gives("::mql::long_t x = 1;")),
    ("string literals, joined", 'void OnStart()\n{\n   Print("a" "b");\n}\n', gives('Print(::mql::string("a" "b"));')),
    ("datetime and colour literals", "datetime t = D'2024.01.02 12:30';\ncolor c = C'255,0,0';\nvoid OnStart() {}\n",
     gives("::mql::datetime(1704198600LL)")),
    ("an input is read-only", "input int Count = 5;\nvoid OnStart() {}\n",
     gives("int mqlinput_Count = 5; const int& Count = mqlinput_Count;")),
    ("C++ words in strings and comments are text", 'void OnStart()\n{\n   Print("auto std::x nullptr"); // auto\n}\n',
     gives('Print(::mql::string("auto std::x nullptr"));')),
    ("an import's array: checked, guarded and copied", IMPORT.format("int Smooth(int n, double &a[]);"),
     gives('::mql::DllArray<double> mqlArray_a(a, -1, "a", "writes", mqlCall);')),
    ("an import's const array is only read", IMPORT.format("int Sum(int n, const double &a[]);"),
     gives('::mql::DllArray<double> mqlArray_a(a, -1, "a", "reads", mqlCall);')),
]


@pytest.mark.parametrize("name, source, expected", CASES, ids=[c[0] for c in CASES])
def test_translation(tmp_path, name, source, expected):
    scripts = tmp_path / "MQL4" / "Scripts"
    scripts.mkdir(parents=True)
    program = scripts / "case.mq4"
    program.write_text(source)
    kind, want = expected
    if kind == "error":
        with pytest.raises(translate.TranslationError) as raised:
            translate.translate_program(str(program), str(tmp_path / "out"), {}, str(tmp_path))
        assert re.search(want, str(raised.value)), str(raised.value)
        return
    cpp, _ = translate.translate_program(str(program), str(tmp_path / "out"), {}, str(tmp_path))
    with open(cpp, encoding="utf-8") as f:
        text = f.read()
    assert want in text, text


def test_lengths_table_sets_the_check(tmp_path):
    """The table names the parameter that gives an array's length and the
    lengths the DLL accepts; outside them nothing is checked."""
    table = tmp_path / "lengths.txt"
    table.write_text("# comment\nSmooth 1 0 rewrites 10 750\n")
    scripts = tmp_path / "MQL4" / "Scripts"
    scripts.mkdir(parents=True)
    program = scripts / "case.mq4"
    program.write_text(IMPORT.format("int Smooth(int count, double &values[]);"))
    cpp, _ = translate.translate_program(str(program), str(tmp_path / "out"), {}, str(tmp_path),
                                         {"X.dll": str(table)})
    with open(cpp, encoding="utf-8") as f:
        text = f.read()
    assert ('mqlArray_values(values, (static_cast<long long>(count) >= 10 && static_cast<long long>(count) <= 750 '
            '? static_cast<long long>(count) : -1), "values", "rewrites", mqlCall)') in text, text
    table.write_text("Smooth one 0 rewrites\n")
    with pytest.raises(translate.TranslationError, match=r"lengths.txt:1: error: expected FUNCTION ARRAY LENGTH"):
        translate.translate_program(str(program), str(tmp_path / "out"), {}, str(tmp_path), {"X.dll": str(table)})
