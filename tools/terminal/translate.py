"""MQL4/MQL5 to C++: rewrites only what the languages write differently.

A program becomes one class (derived from mql::ProgramBase): its globals are
members, its functions member functions, so that every loaded instance has
its own state and functions may be called before their definition, as MQL
allows. Every line of the MQL source stays on its own line, and the output
carries #line directives, so that compiler messages name the MQL file and
line.
"""

import dataclasses
import os
import re
import sys

BUILTIN_TYPES = {
    "bool", "char", "uchar", "short", "ushort", "int", "uint", "long", "ulong", "float", "double",
    "string", "datetime", "color", "void",
}
RUNTIME_TYPES = {"MqlRates", "MqlDateTime", "MqlTradeRequest", "MqlTradeResult"}
HANDLERS = ("OnInit", "OnDeinit", "OnStart", "OnTick", "OnTimer", "OnCalculate")
# C++ words MQL does not know, with what MQL writes instead.
CPP_ONLY = {
    "auto": "MQL declares every variable with its type",
    "nullptr": "MQL writes NULL",
    "static_cast": "MQL casts with (type)value",
    "dynamic_cast": "MQL casts with (type)value",
    "reinterpret_cast": "MQL casts with (type)value",
    "const_cast": "MQL casts with (type)value",
}
# C types of imported parameters, by MQL type.
C_TYPES = {
    "bool": "bool", "char": "char", "uchar": "unsigned char", "short": "short", "ushort": "unsigned short",
    "int": "int", "uint": "unsigned int", "long": "std::int64_t", "ulong": "std::uint64_t", "float": "float",
    "double": "double", "datetime": "std::int64_t", "color": "int", "void": "void",
}


class TranslationError(Exception):
    pass


@dataclasses.dataclass
class Token:
    kind: str  # ws, comment, string, char, number, ident, punct, directive
    text: str
    line: int


TOKEN_RE = re.compile(r"""
    (?P<ws>[ \t\r\n\f\v]+)
  | (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<directive>\#(?:[^\n\\]|\\\n|\\.)*)
  | (?P<string>"(?:[^"\\\n]|\\.)*")
  | (?P<char>'(?:[^'\\\n]|\\.)*')
  | (?P<number>(?:0[xX][0-9a-fA-F]+|(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?)[uUlLfF]*)
  | (?P<ident>[A-Za-z_]\w*)
  | (?P<punct>::|->|\+\+|--|<<=|>>=|<=|>=|==|!=|&&|\|\||\+=|-=|\*=|/=|%=|&=|\|=|\^=|<<|>>|[-+*/%=<>!&|^~?:;,.(){}\[\]])
""", re.S | re.X)


def lex(text, path):
    tokens, pos, line = [], 0, 1
    while pos < len(text):
        m = TOKEN_RE.match(text, pos)
        if not m:
            raise TranslationError(f"{path}:{line}: error: unexpected character {text[pos]!r}")
        kind = m.lastgroup
        tokens.append(Token(kind, m.group(), line))
        line += m.group().count("\n")
        pos = m.end()
    return tokens


def significant(tokens):
    """Indexes of the tokens that are not whitespace or comments."""
    return [i for i, t in enumerate(tokens) if t.kind not in ("ws", "comment")]


def blank(text):
    """The text replaced by its line breaks, so that lines keep their numbers."""
    return "\n" * text.count("\n")


def date_literal(body, path, line):
    m = re.fullmatch(r"\s*(\d{4})\.(\d{1,2})\.(\d{1,2})(?:\s+(\d{1,2})(?::(\d{1,2})(?::(\d{1,2}))?)?)?\s*", body)
    if not m:
        raise TranslationError(f"{path}:{line}: error: datetime literal D'{body}' is not yyyy.mm.dd [hh[:mi[:ss]]]")
    import datetime as dt
    y, mo, d = int(m[1]), int(m[2]), int(m[3])
    h, mi, s = int(m[4] or 0), int(m[5] or 0), int(m[6] or 0)
    value = int((dt.datetime(y, mo, d, h, mi, s) - dt.datetime(1970, 1, 1)).total_seconds())
    return f"::mql::datetime({value}LL)"


def colour_literal(body, path, line):
    parts = [p.strip() for p in body.split(",")]
    try:
        r, g, b = (int(p, 0) for p in parts)
    except ValueError:
        raise TranslationError(f"{path}:{line}: error: colour literal C'{body}' is not C'r,g,b'") from None
    return f"::mql::color({(b << 16) | (g << 8) | r})"


@dataclasses.dataclass
class Param:
    const: bool
    type: str
    ref: bool
    name: str
    array: bool
    default: str


@dataclasses.dataclass
class ProgramFacts:
    """What the translation of all files of one program found."""
    name: str
    version: int
    properties: list = dataclasses.field(default_factory=list)
    inputs: list = dataclasses.field(default_factory=list)  # storage names, in order
    handlers: dict = dataclasses.field(default_factory=dict)  # name -> (file, line)
    types: set = dataclasses.field(default_factory=set)
    enums: dict = dataclasses.field(default_factory=dict)  # name -> member names
    forward_defaults: dict = dataclasses.field(default_factory=dict)  # function -> defaults by position
    modules: set = dataclasses.field(default_factory=set)
    customs: set = dataclasses.field(default_factory=set)  # literal iCustom names
    string_structs: set = dataclasses.field(default_factory=set)  # structures holding strings


class FileTranslator:
    def __init__(self, path, facts, context):
        self.path = path
        self.facts = facts
        self.context = context
        with open(path, encoding="utf-8-sig", errors="replace") as f:
            self.tokens = lex(f.read(), path)
        self.out = [t.text for t in self.tokens]
        self.import_ranges = []  # token index ranges of #import blocks

    def error(self, line, message):
        raise TranslationError(f"{self.path}:{line}: error: {message}")

    # ---- passes ----
    def collect_types(self):
        sig = significant(self.tokens)
        for n, (a, b) in enumerate(zip(sig, sig[1:])):
            if self.tokens[a].text in ("struct", "class", "enum") and self.tokens[b].kind == "ident":
                self.facts.types.add(self.tokens[b].text)
            if self.tokens[a].text == "struct" and self.tokens[b].kind == "ident" and self.holds_string(sig, n + 2):
                self.facts.string_structs.add(self.tokens[b].text)
            if self.tokens[a].text == "enum" and self.tokens[b].kind == "ident":
                self.facts.enums[self.tokens[b].text] = self.enum_members(sig, n + 2)
        for m in re.finditer(r"typedef[^;]*?(\w+)\s*;", "".join(t.text for t in self.tokens)):
            self.facts.types.add(m.group(1))

    def holds_string(self, sig, k):
        """Whether the structure whose body starts at sig[k] has a string
        member (or a member of a structure that has one)."""
        if k >= len(sig) or self.tokens[sig[k]].text != "{":
            return False
        depth = 0
        for i in sig[k:]:
            t = self.tokens[i]
            depth += t.text == "{"
            depth -= t.text == "}"
            if depth == 0:
                return False
            if t.kind == "ident" and (t.text == "string" or t.text in self.facts.string_structs):
                return True
        return False

    def enum_members(self, sig, k):
        """The member names of the enumeration whose body starts at sig[k]."""
        members = []
        if k >= len(sig) or self.tokens[sig[k]].text != "{":
            return members
        depth, expect_name = 0, True
        for i in sig[k:]:
            t = self.tokens[i]
            if t.text in "({[":
                depth += 1
            elif t.text in ")}]":
                depth -= 1
                if depth == 0:
                    break
            elif depth == 1 and t.text == ",":
                expect_name = True
            elif depth == 1 and expect_name and t.kind == "ident":
                members.append(t.text)
                expect_name = False
        return members

    def is_type(self, word):
        return word in BUILTIN_TYPES or word in RUNTIME_TYPES or word in self.facts.types or word.startswith("ENUM_")

    def translate(self):
        self.refuse_cpp()
        self.directives()
        self.literals()
        self.statements()
        self.keywords()
        return "".join(self.out)

    def refuse_cpp(self):
        """What C++ writes and MQL does not stops the translation at its line,
        as MetaEditor stops: MQL has no auto, no lambdas, no C++ casts, no
        nullptr, no brace initialisation and no standard library."""
        sig = significant(self.tokens)
        toks = self.tokens
        for n, i in enumerate(sig):
            t = toks[i]
            prev = toks[sig[n - 1]] if n > 0 else None
            after = toks[sig[n + 1]] if n + 1 < len(sig) else None
            if t.kind == "ident":
                if t.text in CPP_ONLY:
                    self.error(t.line, f"'{t.text}' is C++: {CPP_ONLY[t.text]}")
                if t.text == "std" and after is not None and after.text == "::":
                    self.error(t.line, "'std::' is C++: MQL has no standard library (arrays, strings and the "
                                       "built-in functions take its place)")
                if after is not None and after.text == "{" and prev is not None and prev.kind == "ident" and \
                        self.is_type(prev.text) and (n < 2 or toks[sig[n - 2]].text not in ("struct", "class", "enum")):
                    self.error(t.line, f"brace initialisation of '{t.text}' is C++: MQL writes {t.text} = value")
            elif t.text == "[" and prev is not None and not (prev.kind == "ident" or prev.text in ("]", ")")):
                self.error(t.line, "a lambda is C++: MQL has none (write a function)")

    def directives(self):
        importing = None
        import_start = None
        for i, t in enumerate(self.tokens):
            if t.kind != "directive":
                continue
            text = t.text
            m = re.match(r"#\s*(\w+)\s*(.*)", text, re.S)
            word, rest = (m.group(1), m.group(2).strip()) if m else ("", "")
            if word == "property":
                pm = re.match(r"(\w+)\s*(.*)", rest, re.S)
                if not pm:
                    self.error(t.line, "#property without a name")
                value = pm.group(2).strip()
                value = re.sub(r"\s*//.*$", "", value)
                if len(value) >= 2 and value[0] == '"' and value[-1] == '"':
                    value = value[1:-1]
                if self.context.main:
                    self.facts.properties.append((pm.group(1), value))
                self.out[i] = blank(text)
            elif word == "include":
                im = re.match(r'[<"]([^>"]+)[>"]', rest)
                if not im:
                    self.error(t.line, f"#include {rest}: expected <file> or \"file\"")
                target = self.context.resolve_include(im.group(1), self.path, rest.startswith('"'))
                if target is None:
                    self.error(t.line, f"#include {rest}: file not found")
                generated = self.context.translate_include(target)
                self.out[i] = f'#include "{generated}"' + blank(text)
            elif word == "import":
                if importing is not None:
                    self.imports(import_start, i, importing)
                importing = None
                if rest:
                    mm = re.match(r'"([^"]+)"', rest)
                    if not mm:
                        self.error(t.line, f"#import {rest}: expected a module name in quotes")
                    module = mm.group(1)
                    if not module.lower().endswith(".dll") and "." in module:
                        self.error(t.line, f"#import \"{module}\": only DLL imports are modelled")
                    if "." not in module:
                        module += ".dll"
                    importing = module
                    import_start = i
                    self.facts.modules.add(module)
                self.out[i] = blank(text)
            elif word == "define":
                # Rewrite string literals and long in the macro's body too.
                sub = FileTranslator.__new__(FileTranslator)
                sub.path, sub.facts, sub.context = self.path, self.facts, self.context
                sub.import_ranges = []
                dm = re.match(r"(#\s*define\s+\w+(?:\([^)]*\))?)(.*)", text, re.S)
                sub.tokens = lex(dm.group(2), self.path)
                sub.out = [x.text for x in sub.tokens]
                sub.literals()
                sub.keywords()
                self.out[i] = dm.group(1) + "".join(sub.out)
            elif word in ("ifdef", "ifndef", "else", "endif", "undef", "if", "elif"):
                pass
            elif word in ("resource", "pragma"):
                self.out[i] = blank(text)
            else:
                self.error(t.line, f"#{word}: not a preprocessor directive MQL knows")
        if importing is not None:
            self.imports(import_start, len(self.tokens), importing)

    def imports(self, start, end, module):
        """The prototypes between two #import lines become wrappers that call
        the resolved function pointer."""
        self.import_ranges.append((start, end))
        sig = [i for i in significant(self.tokens) if start < i < end]
        statement = []
        for i in sig:
            statement.append(i)
            if self.tokens[i].text == ";":
                self.prototype(statement, module)
                statement = []
        if statement:
            self.error(self.tokens[statement[0]].line, "unfinished prototype in the #import block")

    def parse_params(self, tokens, line):
        """Parameters of a prototype or definition, from its tokens between the parentheses."""
        result = []
        for p in split_commas(tokens, lambda t: t.text):
            if not p:
                continue
            words = [t.text for t in p]
            if words == ["void"]:
                continue
            default = ""
            if "=" in words:
                k = words.index("=")
                default = " ".join(words[k + 1:])
                words = words[:k]
            const = bool(words) and words[0] == "const"
            if const:
                words = words[1:]
            array = words[-2:] == ["[", "]"]
            if array:
                words = words[:-2]
            if "[" in words:
                self.error(line, "multi-dimensional array parameters are not modelled")
            ref = "&" in words
            words = [w for w in words if w != "&"]
            if len(words) != 2:
                self.error(line, f"cannot read the parameter '{' '.join(t.text for t in p)}'")
            result.append(Param(const, words[0], ref, words[1], array, default))
        return result

    def prototype(self, statement, module):
        toks = [self.tokens[i] for i in statement]
        line = toks[0].line
        words = [t.text for t in toks]
        if "(" not in words or words[-2] != ")":
            self.error(line, f"cannot read the imported prototype '{' '.join(words)}'")
        k = words.index("(")
        head = words[:k]
        if len(head) < 2:
            self.error(line, "an imported prototype needs a return type and a name")
        name, ret = head[-1], " ".join(head[:-1])
        params = self.parse_params(toks[k + 1:-2], line)
        wrapper, args, ctypes, guards = [], [], [], []
        lengths = self.context.array_lengths(module, name, len(params))
        for index, p in enumerate(params):
            mql_type = cpp_type(p.type)
            # What MQL refuses to pass to a DLL.
            if p.array and p.type == "string":
                self.error(line, f"parameter {p.name}: a string array cannot be passed to a DLL")
            if p.type in self.facts.string_structs:
                self.error(line, f"parameter {p.name}: structure {p.type} holds a string and cannot be passed to a DLL")
            if p.array:
                wrapper.append(f"{'const ' if p.const else ''}::mql::Array<{mql_type}>& {p.name}")
                ctypes.append(f"{'const ' if p.const else ''}{c_type(p.type, self.facts)}*")
                length = lengths.get(index)
                required = "-1"
                if length:
                    value = f"static_cast<long long>({params[length[0]].name})"
                    required = value if length[2] is None else \
                        f"({value} >= {length[2][0]} && {value} <= {length[2][1]} ? {value} : -1)"
                verb = length[1] if length else ("reads" if p.const else "writes")
                guards.append(f"::mql::DllArray<{mql_type}> mqlArray_{p.name}({p.name}, {required}, "
                              f"\"{p.name}\", \"{verb}\", mqlCall);")
                args.append(f"mqlArray_{p.name}.Data()")
            elif p.type == "string":
                if p.ref:
                    wrapper.append(f"{'const ' if p.const else ''}::mql::string& {p.name}")
                    ctypes.append("::mql::dll_char*" if not p.const else "const ::mql::dll_char*")
                    args.append(f"::mql::WideRef({p.name}).Data()" if not p.const else f"::mql::WideText({p.name}).Data()")
                else:
                    wrapper.append(f"const ::mql::string& {p.name}" + (f" = {p.default}" if p.default else ""))
                    ctypes.append("const ::mql::dll_char*")
                    args.append(f"::mql::WideText({p.name}).Data()")
                continue
            elif p.ref:
                wrapper.append(f"{'const ' if p.const else ''}{mql_type}& {p.name}")
                ctypes.append(f"{'const ' if p.const else ''}{c_type(p.type, self.facts)}*")
                args.append(f"&{p.name}")
            else:
                wrapper.append(f"{'const ' if p.const else ''}{mql_type} {p.name}" + (f" = {p.default}" if p.default else ""))
                ctype = c_type(p.type, self.facts)
                ctypes.append(ctype)
                args.append(p.name if ctype == mql_type else f"static_cast<{ctype}>({p.name})")
            if p.default and (p.array or p.ref):
                self.error(line, f"parameter {p.name}: a default value for an array or a reference")
        ret_c = "const ::mql::dll_char*" if ret == "string" else c_type(ret, self.facts)
        fn_type = f"{ret_c} (MQL_STDCALL*)({', '.join(ctypes)})"
        call = f"mqlimport_{name}.fn({', '.join(args)})"
        if ret == "string":
            call = f"::mql::FromDllText({call})"
        wrapper.append("std::source_location mqlWhere = std::source_location::current()")
        code = (f"{cpp_type(ret) if ret != 'string' else '::mql::string'} {name}({', '.join(wrapper)}) "
                f"{{ ::mql::CheckDllCall(\"{name}\"); const ::mql::DllCall mqlCall{{\"{module}\", \"{name}\", mqlWhere}}; "
                f"{' '.join(guards)} ::mql::InDll mqlInDll(mqlCall); return {call}; }} "
                f"static inline ::mql::Import<{fn_type}> mqlimport_{name}{{\"{module}\", \"{name}\", "
                f"\"{self.context.display(self.path)}\", {line}}};")
        header = self.context.headers.get(module.lower())
        if header:
            code += (f" static_assert(std::is_same_v<decltype(&::{name}), {fn_type}>, \"import {name}: its "
                     f"parameter list or return type differs from the DLL's declaration in "
                     f"{os.path.basename(header)}\");")
        first = statement[0]
        self.out[first] = code + blank(self.tokens[first].text)
        for i in range(statement[0] + 1, statement[-1] + 1):
            self.out[i] = blank(self.out[i])

    def literals(self):
        """String literals (a run of adjacent ones is one) become mql::string;
        D'...' and C'...' become datetime and color values."""
        sig = significant(self.tokens)
        k = 0
        while k < len(sig):
            i = sig[k]
            t = self.tokens[i]
            if t.kind == "ident" and t.text in ("D", "C") and i + 1 < len(self.tokens) and \
                    self.tokens[i + 1].kind == "char":
                body = self.tokens[i + 1].text[1:-1]
                self.out[i] = (date_literal if t.text == "D" else colour_literal)(body, self.path, t.line)
                self.out[i + 1] = ""
                k += 2
                continue
            if t.kind == "string" and self.out[i] == t.text:
                run = [i]
                while k + 1 < len(sig) and self.tokens[sig[k + 1]].kind == "string":
                    k += 1
                    run.append(sig[k])
                self.out[run[0]] = "::mql::string(" + self.out[run[0]]
                self.out[run[-1]] = self.out[run[-1]] + ")"
            k += 1

    def keywords(self):
        for i, t in enumerate(self.tokens):
            if t.kind != "ident" or self.out[i] != t.text:
                continue
            if t.text == "long":
                self.out[i] = "::mql::long_t"

    def statements(self):
        """Declarations: arrays, inputs, global constants, forward
        declarations; array parameters everywhere; handler definitions."""
        sig = [i for i in significant(self.tokens)
               if not any(a <= i < b for a, b in self.import_ranges)]
        toks = self.tokens
        depth = 0
        at_start = True
        k = 0
        while k < len(sig):
            i = sig[k]
            t = toks[i]
            if t.kind == "directive":
                at_start = True
                k += 1
                continue
            if at_start and t.kind == "ident":
                consumed = self.declaration(sig, k, depth)
                if consumed:
                    k = consumed
                    at_start = True
                    continue
            if t.text == "(":
                self.array_params(sig, k)
            if t.text == "{":
                depth += 1
            elif t.text == "}":
                depth -= 1
            if t.kind == "ident" and t.text == "iCustom":
                self.note_custom(sig, k)
            at_start = t.text in (";", "{", "}") or (t.text == ":" and k > 0 and
                                                     toks[sig[k - 1]].text in ("public", "private", "protected"))
            k += 1

    def note_custom(self, sig, k):
        """A literal indicator name in iCustom(symbol, timeframe, "name", ...)."""
        depth, commas = 0, 0
        for j in range(k + 1, min(k + 200, len(sig))):
            t = self.tokens[sig[j]]
            if t.text == "(":
                depth += 1
            elif t.text == ")":
                depth -= 1
                if depth == 0:
                    return
            elif t.text == "," and depth == 1:
                commas += 1
            elif depth == 1 and commas == 2 and t.kind == "string":
                self.facts.customs.add(t.text[1:-1].encode().decode("unicode_escape"))
                return

    def array_params(self, sig, k):
        """`[const] T &name[]` (or `T name[]`) inside parentheses: an array parameter."""
        toks = self.tokens
        depth = 0
        j = k + 1
        while j < len(sig):
            t = toks[sig[j]]
            if t.text == "(":
                depth += 1
            elif t.text == ")":
                if depth == 0:
                    break
                depth -= 1
            elif t.text == "[" and j + 1 < len(sig) and toks[sig[j + 1]].text == "]":
                # name is before "[", then optional &, then the type
                n = j - 1
                if toks[sig[n]].kind != "ident":
                    j += 1
                    continue
                m = n - 1
                ref = toks[sig[m]].text == "&"
                if ref:
                    m -= 1
                if m <= k or not self.is_type(toks[sig[m]].text):
                    j += 1
                    continue
                if j + 2 < len(sig) and toks[sig[j + 2]].text == "[":
                    self.error(toks[sig[j]].line, "multi-dimensional array parameters are not modelled")
                self.out[sig[m]] = f"::mql::Array<{cpp_type(toks[sig[m]].text)}>"
                if ref:
                    self.out[sig[m + 1]] = "&"
                else:
                    self.out[sig[m]] += "&"
                self.out[sig[j]] = ""
                self.out[sig[j + 1]] = ""
            j += 1

    def declaration(self, sig, k, depth):
        """A declaration statement starting at sig[k]; returns the index after
        it when it was rewritten or fully handled, else None."""
        toks = self.tokens
        j = k
        quals = []
        while j < len(sig) and toks[sig[j]].text in ("static", "const", "input", "extern", "sinput"):
            quals.append(toks[sig[j]].text)
            j += 1
        if j >= len(sig):
            return None
        # input group "Title" (MQL5): a heading in the inputs dialog.
        if quals and quals[-1] == "input" and toks[sig[j]].text == "group":
            end = j
            while end < len(sig) and toks[sig[end]].text != ";":
                end += 1
            for x in range(sig[k], sig[end] + 1):
                self.out[x] = blank(self.out[x]) if toks[x].kind in ("ws", "comment") else ""
            return end + 1
        type_word = toks[sig[j]].text
        if not self.is_type(type_word) or j + 1 >= len(sig):
            return None
        name_tok = toks[sig[j + 1]]
        if name_tok.kind != "ident" and name_tok.text not in ("&", "*"):
            return None
        if j + 2 < len(sig) and name_tok.kind == "ident" and toks[sig[j + 2]].text == "(":
            return self.function(sig, k, j, depth, quals)
        if type_word == "void":
            return None
        # A variable declaration: the declarators up to the ";".
        end = j + 1
        nest = 0
        while end < len(sig):
            text = toks[sig[end]].text
            if text in "([{":
                nest += 1
            elif text in ")]}":
                nest -= 1
                if nest < 0:
                    return None
            elif text == ";" and nest == 0:
                break
            elif text == "{" and nest == 0:
                return None
            end += 1
        if end >= len(sig):
            return None
        declarators = self.split_declarators(sig, j + 1, end)
        has_array = any(d["array"] is not None for d in declarators)
        is_input = depth == 0 and any(q in ("input", "extern", "sinput") for q in quals)
        is_global_const = depth == 0 and "const" in quals
        is_global_static = depth == 0 and "static" in quals
        if not (has_array or is_input or is_global_const or is_global_static):
            return None
        if depth == 0 and "extern" in quals and self.facts.version == 5:
            quals = [q for q in quals if q != "extern"]  # MQL5 extern: a plain global
            is_input = any(q in ("input", "sinput") for q in quals)
        pieces = []
        base = cpp_type(type_word)
        for d in declarators:
            decl_type = base
            if d["array"] is not None:
                dims = d["array"]
                if len(dims) > 1:
                    self.error(toks[sig[j]].line, "multi-dimensional arrays are not modelled")
                size = dims[0]
                if size == "" and d["init"]:
                    size = str(count_initialisers(d["init"]))
                decl_type = f"::mql::Array<{base}>" if size == "" else f"::mql::StaticArray<{base}, ({size})>"
            init = d["init"]
            name = d["name"]
            if is_input:
                writable = "extern" in quals and self.facts.version == 4
                storage = f"mqlinput_{name}"
                self.facts.inputs.append((name, storage, type_word))
                pieces.append(f"{decl_type} {storage}{(' ' + init) if init else '{}'}; "
                              f"{'' if writable else 'const '}{decl_type}& {name} = {storage};")
            elif is_global_const:
                pieces.append(f"static inline const {decl_type} {name}{(' ' + init) if init else ''};")
            else:
                q = [x for x in quals if not (depth == 0 and x == "static")]
                prefix = " ".join(q)
                pieces.append(f"{prefix + ' ' if prefix else ''}{decl_type} {name}{(' ' + init) if init else ''};")
        first = sig[k]
        text = " ".join(pieces)
        self.out[first] = text
        for x in range(sig[k] + 1, sig[end] + 1):
            self.out[x] = blank(self.out[x]) if toks[x].kind in ("ws", "comment") else blank(toks[x].text)
        # Literals inside initialisers were already rewritten in self.out;
        # the initialiser text is taken from self.out below.
        return end + 1

    def split_declarators(self, sig, start, end):
        toks = self.tokens
        result = split_commas(sig[start:end], lambda i: toks[i].text)
        declarators = []
        for d in result:
            if not d or toks[d[0]].kind != "ident":
                raise TranslationError(f"{self.path}:{toks[sig[start]].line}: error: cannot read the declaration")
            name = toks[d[0]].text
            y = 1
            dims = None
            while y < len(d) and toks[d[y]].text == "[":
                z = y + 1
                nest = 0
                while z < len(d) and not (toks[d[z]].text == "]" and nest == 0):
                    nest += toks[d[z]].text == "["
                    nest -= toks[d[z]].text == "]"
                    z += 1
                dims = (dims or []) + [self.joined(d, y + 1, z)]
                y = z + 1
            init = self.joined(d, y, len(d), spaced_from=d[y] if y < len(d) else None)
            declarators.append({"name": name, "array": dims, "init": init})
        return declarators

    def joined(self, indexes, a, b, spaced_from=None):
        """The output text of significant tokens indexes[a:b], with the
        whitespace between them (line breaks dropped: they are kept apart)."""
        if a >= b:
            return ""
        first, last = indexes[a], indexes[b - 1]
        parts = []
        for x in range(first, last + 1):
            piece = self.out[x]
            if self.tokens[x].kind in ("ws", "comment"):
                piece = " "
            parts.append(piece.replace("\n", " "))
        return "".join(parts).strip()

    def param_ranges(self, sig, open_k, close_k):
        """(first, last) significant-token positions of each parameter between
        the parentheses at sig[open_k] and sig[close_k]."""
        parts = split_commas(range(open_k + 1, close_k), lambda x: self.tokens[sig[x]].text)
        return [(part[0], part[-1]) for part in parts if part]

    def function(self, sig, k, j, depth, quals):
        """A function definition or declaration at sig[k]; at the top level a
        declaration without a body is dropped (members may be used before
        they are defined) and handlers are noted."""
        toks = self.tokens
        name = toks[sig[j + 1]].text
        # Find the closing parenthesis and what follows it.
        p = j + 2
        nest = 0
        while p < len(sig):
            if toks[sig[p]].text == "(":
                nest += 1
            elif toks[sig[p]].text == ")":
                nest -= 1
                if nest == 0:
                    break
            p += 1
        self.array_params(sig, j + 2)
        q = p + 1
        while q < len(sig) and toks[sig[q]].text == "const":
            q += 1
        if q >= len(sig):
            return None
        params = self.param_ranges(sig, j + 2, p)
        if depth == 0 and toks[sig[q]].text == ";":
            # The defaults move to the definition (a member is declared once).
            defaults = []
            for first, last in params:
                eq = next((x for x in range(first, last + 1) if toks[sig[x]].text == "="), None)
                defaults.append(self.joined(sig, eq + 1, last + 1) if eq is not None else None)
            self.facts.forward_defaults[name] = defaults
            for x in range(sig[k], sig[q] + 1):
                self.out[x] = blank(self.out[x])
            return q + 1
        defaults = self.facts.forward_defaults.pop(name, None) if depth == 0 else None
        if defaults and toks[sig[q]].text == "{":
            for (first, last), default in zip(params, defaults):
                has = any(toks[sig[x]].text == "=" for x in range(first, last + 1))
                if default and not has:
                    self.out[sig[last]] += " = " + default
        if depth == 0 and toks[sig[q]].text == "{" and name in HANDLERS:
            self.facts.handlers[name] = (self.context.display(self.path), toks[sig[j + 1]].line)
        if depth == 0 and "static" in quals:
            self.out[sig[k]] = ""  # a member function, one per instance
        return None


def split_commas(items, text):
    """The items split at the commas outside brackets; text(item) is an
    item's token text."""
    parts, current, depth = [], [], 0
    for item in items:
        t = text(item)
        if t in ("(", "[", "{"):
            depth += 1
        elif t in (")", "]", "}"):
            depth -= 1
        if t == "," and depth == 0:
            parts.append(current)
            current = []
        else:
            current.append(item)
    parts.append(current)
    return parts


def count_initialisers(init):
    body = init.split("=", 1)[1].strip()
    if not body.startswith("{"):
        return 1
    depth, count, seen = 0, 0, False
    for ch in body:
        if ch in "({[":
            depth += 1
            if depth == 1:
                continue
        elif ch in ")}]":
            depth -= 1
        if depth == 1 and ch == ",":
            count += 1
        elif depth >= 1 and not ch.isspace():
            seen = True
    return count + (1 if seen else 0)


def cpp_type(mql):
    return "::mql::long_t" if mql == "long" else mql


def c_type(mql, facts):
    if mql in C_TYPES:
        return C_TYPES[mql]
    if mql in RUNTIME_TYPES:
        return f"::mql::{mql}"
    if mql.startswith("ENUM_") or mql in facts.types:
        return "int" if mql.startswith("ENUM_") else mql
    return mql


class Context:
    """One program's translation: the main file and its includes."""

    def __init__(self, main_path, out_dir, version, headers, root, lengths=None):
        self.main_path = os.path.abspath(main_path)
        self.out_dir = out_dir
        self.version = version
        self.headers = {k.lower(): v for k, v in headers.items()}
        self.lengths = {k.lower(): read_lengths(v) for k, v in (lengths or {}).items()}
        self.root = root
        self.main = True
        self.done = {}
        self.facts = ProgramFacts(os.path.splitext(os.path.basename(main_path))[0], version)

    def array_lengths(self, module, function, count):
        """{array parameter index: (index of the parameter giving its length,
        verb)} for an imported function the module's table knows."""
        rows = self.lengths.get(module.lower(), {}).get(function, [])
        return {i: (j, verb, accepted) for i, j, verb, accepted in rows if i < count and j < count}

    def display(self, path):
        rel = os.path.relpath(path, self.root)
        return rel if not rel.startswith("..") else path

    def mql_root(self):
        """The MQL4/MQL5 folder of the program: the parent of its Indicators,
        Scripts or Experts folder."""
        return os.path.dirname(os.path.dirname(self.main_path))

    def resolve_include(self, name, from_path, quoted):
        name = name.replace("\\", "/")
        candidates = []
        if quoted:
            candidates.append(os.path.join(os.path.dirname(from_path), name))
        candidates.append(os.path.join(self.mql_root(), "Include", name))
        for c in candidates:
            if os.path.isfile(c):
                return os.path.abspath(c)
        return None

    def translate_include(self, path):
        if path in self.done:
            return self.done[path]
        out = os.path.join(self.out_dir, "include", os.path.basename(path) + ".h")
        self.done[path] = out
        was_main = self.main
        self.main = False
        ft = FileTranslator(path, self.facts, self)
        ft.collect_types()
        body = ft.translate()
        self.main = was_main
        write_if_changed(out, f"// Translated from {self.display(path)}: do not edit.\n#pragma once\n"
                              f"#line 1 \"{self.display(path)}\"\n{body}\n")
        return out


def read_lengths(path):
    """A DLL's table of array lengths: lines "FUNCTION ARRAY LENGTH VERB
    [MIN MAX]", ARRAY and LENGTH parameter positions from 0 (the array must
    hold the value of the parameter at LENGTH elements), VERB what the call
    does with it (reads, writes, rewrites), MIN and MAX the values of the
    length the DLL accepts (outside them it refuses the call and touches no
    array, so nothing is checked)."""
    table = {}
    whole = re.compile(r"-?\d+$")
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            words = line.split("#", 1)[0].split()
            if not words:
                continue
            if len(words) not in (4, 6) or not all(whole.match(w) for w in words[1:3] + words[4:]):
                raise TranslationError(f"{path}:{number}: error: expected FUNCTION ARRAY LENGTH VERB [MIN MAX]")
            accepted = (int(words[4]), int(words[5])) if len(words) == 6 else None
            table.setdefault(words[0], []).append((int(words[1]), int(words[2]), words[3], accepted))
    return table


def write_if_changed(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def translate_program(main_path, out_dir, headers, root, lengths=None):
    """Translates a program; returns (path of the C++ file, facts).
    `headers` and `lengths` map a DLL's name to its C header (the
    prototypes must match it) and to its table of array lengths."""
    ext = os.path.splitext(main_path)[1].lower()
    if ext not in (".mq4", ".mq5"):
        raise TranslationError(f"{main_path}: error: expected a .mq4 or .mq5 program")
    version = 4 if ext == ".mq4" else 5
    ctx = Context(main_path, out_dir, version, headers, root, lengths)
    ft = FileTranslator(ctx.main_path, ctx.facts, ctx)
    # Types of the includes are needed before the main file's statements.
    ft.collect_types()
    body = ft.translate()
    facts = ctx.facts
    if "OnCalculate" in facts.handlers:
        kind = "Indicator"
    elif "OnStart" in facts.handlers:
        kind = "Script"
    else:
        kind = "Expert"
    if version == 5 and kind == "Indicator" and "OnCalculate" not in facts.handlers:
        raise TranslationError(f"{main_path}: error: an indicator needs OnCalculate")
    cls = "MqlProgram_" + re.sub(r"\W", "_", facts.name)
    lines = [f"// Translated from {ctx.display(ctx.main_path)}: do not edit."]
    for module in sorted(facts.modules):
        header = ctx.headers.get(module.lower())
        if header:
            lines.append(f'#include "{header}"')
    lines += ['#include "mql.h"', f"namespace {cls}_space {{", "using namespace ::mql;",
              f"struct {cls} final : ::mql::ProgramBase {{", f'#line 1 "{ctx.display(ctx.main_path)}"']
    describe = ["void MqlDescribe(::mql::ProgramInfo& mqlInfo) override {",
                f'mqlInfo.name = "{facts.name}";', f"mqlInfo.kind = ::mql::ProgramKind::{kind};"]
    for name, value in facts.properties:
        describe.append(f"mqlInfo.Property({cxx_string(name)}, {cxx_string(value)});")
    for name, storage, type_word in facts.inputs:
        members = facts.enums.get(type_word)
        if members:
            listed = ", ".join(f'{{"{m}", {m}}}' for m in members)
            describe.append(f'mqlInfo.InputEnum<{type_word}>("{name}", {storage}, {{{listed}}});')
        else:
            describe.append(f'mqlInfo.Input("{name}", {storage});')
    binders = {"OnInit": "Init", "OnDeinit": "Deinit", "OnStart": "Start", "OnTick": "Tick", "OnTimer": "Timer",
               "OnCalculate": "Calculate"}
    for handler, (file, line) in facts.handlers.items():
        describe.append(f'#line {line} "{file}"')
        describe.append(f"mqlInfo.{binders[handler]}(this, &{cls}::{handler});")
    describe.append("}")
    if facts.enums:
        # EnumToString of the program's own enumerations: their member names.
        describe.append("template <class E> ::mql::string EnumToString(E value) {")
        for enum, members in sorted(facts.enums.items()):
            tests = " ".join(f'if (value == {m}) return ::mql::string("{m}");' for m in members)
            describe.append(f"if constexpr (std::is_same_v<E, {enum}>) {{ {tests} }}")
        describe.append("return ::mql::EnumToString(value); }")
    text = "\n".join(lines) + "\n" + body + "\n" + "\n".join(describe) + "\n};\n" + \
        f'::mql::Registration mqlRegistration("{facts.name}", [] () -> std::unique_ptr<::mql::ProgramBase> ' \
        f"{{ return std::make_unique<{cls}>(); }});\n}}\n"
    out = os.path.join(out_dir, facts.name + ".cpp")
    write_if_changed(out, text)
    return out, facts


def cxx_string(value):
    return '"' + value.replace("\\", "\\\\").replace('"', '\\"') + '"'


def main(argv):
    import argparse
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("program")
    parser.add_argument("--out-dir", required=True)
    parser.add_argument("--header", action="append", default=[], metavar="MODULE=HEADER",
                        help="the C header that declares a DLL's exports, for the signature checks")
    parser.add_argument("--lengths", action="append", default=[], metavar="MODULE=TABLE",
                        help="a DLL's table of array lengths, for the size checks of its calls")
    parser.add_argument("--root", default=os.getcwd(), help="file names in messages are relative to it")
    args = parser.parse_args(argv)
    headers = dict(h.split("=", 1) for h in args.header)
    try:
        out, facts = translate_program(args.program, args.out_dir, headers, args.root,
                                       dict(x.split("=", 1) for x in args.lengths))
    except TranslationError as e:
        print(e, file=sys.stderr)
        return 3
    print(out)
    for name in sorted(facts.customs):
        print("icustom", name)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
