"""One Python function per export of the library, made from the export list.

Every export becomes a function with a Python name (GetSmoothing ->
smoothing, GetPairCorrLinear -> pair_corr_linear, NormRange -> norm_range).
Its series come first, then its scalars, each under the export's parameter
name in snake case; the series it writes are not arguments but results.
The function returns a named tuple: `value` (the export's result) and
every series it wrote. Inputs are never changed: a series the export
rewrites in place (`series`, the pair series of the cluster layers) is
copied first, unless `out=` names the arrays to write into. A failing
result raises KestrovaError.
"""

import inspect
import math
import re
from collections import namedtuple

import numpy as np

from . import _native, _parameters
from ._checks import checked_scalar, parameter_help
from ._errors import KestrovaError

# What each parameter of the export list is: its role in the parameter table.
def _role(kind, name):
    return _parameters.PARAMETERS[(kind, name)]["role"]


_LAYER_DEFAULTS = _native.defaults()


def snake_case(name):
    """GetPairCorrLinear -> get_pair_corr_linear, usdIndex -> usd_index."""
    return re.sub(r"(?<=[a-z0-9])(?=[A-Z])|(?<=[A-Z])(?=[A-Z][a-z])", "_", name).lower()


def python_name(export_name):
    """The function's name: the export's in snake case, without "Get"."""
    name = snake_case(export_name)
    return name[4:] if name.startswith("get_") else name


def _touched(values):
    """How many elements of every series the call may touch (0 when the
    library refuses it before touching any), and the first one."""
    if "bars" in values:
        count = values["count"]
        fits = _native.min_bars <= count <= _native.max_bars
        return (max(values["bars"], 0) if fits else 0), 0
    if "start" in values:
        start, end = values["start"], values["end"]
        n = end - start
        return (end if _native.min_bars <= n <= _native.max_bars else 0), start
    count = values["count"]
    return (count if _native.min_bars <= count <= _native.max_bars else 0), 0


def _is_failure(export, value, length):
    # A cluster function (or its rolling form) failed when its result is NaN
    # or below its bound: -1 for the raw layer, 0 above it.
    bound = _parameters.FAILURE_BELOW.get(export["name"])
    if bound is not None:
        return math.isnan(value) or value < bound
    if not _native.is_status_code(value):
        return False
    # A correlation of exactly -1 is a value when the window is valid.
    return not (value == -1.0 and _native.min_bars <= length <= _native.max_bars)


def _as_input(name, value):
    array = np.asarray(value, dtype=np.float64)
    if array.ndim != 1:
        raise ValueError(f"{name} must be one-dimensional, not of shape {array.shape}")
    return array


def _make(export):
    params = export["params"]
    names = [name for _, name in params]
    export["names"] = names
    roles = {name: _role(kind, name) for kind, name in params}
    series_in = [name for (kind, name) in params if kind == "series" and roles[name] != "output"]
    written = [name for (kind, name) in params if roles[name] in ("output", "inout")]
    scalars = [(kind, name) for (kind, name) in params if kind != "series"]
    # From the arrays when not given: the window or count of the whole arrays;
    # a rolling export's count is the tool's, its bars all of the arrays.
    derived = {"start", "end", "bars"} | (set() if "bars" in names else {"count"})
    # The rolling range's own parameters keep the table's defaults unless given.
    fixed = {n: _parameters.PARAMETERS[(kind, n)]["default"] for kind, n in params if n in ("first", "threads")}
    # A module-level class of this module, so that results pickle.
    Result = namedtuple(python_name(export["name"]).title().replace("_", ""),
                        ["value"] + [snake_case(name) for name in written], module=__name__)
    globals()[Result.__name__] = Result

    signature = [inspect.Parameter(snake_case(n), inspect.Parameter.POSITIONAL_OR_KEYWORD) for n in series_in]
    required = [n for _, n in scalars if n not in derived and n not in fixed and n not in _LAYER_DEFAULTS]
    signature += [inspect.Parameter(snake_case(n), inspect.Parameter.POSITIONAL_OR_KEYWORD) for n in required]
    for _, n in scalars:
        if n in required:
            continue
        default = fixed.get(n, _LAYER_DEFAULTS.get(n)) if n not in derived else None
        signature.append(inspect.Parameter(snake_case(n), inspect.Parameter.POSITIONAL_OR_KEYWORD, default=default))
    signature.append(inspect.Parameter("out", inspect.Parameter.KEYWORD_ONLY, default=None))
    signature = inspect.Signature(signature)

    def function(*args, **kwargs):
        bound = signature.bind(*args, **kwargs)
        passed = set(bound.arguments)
        bound.apply_defaults()
        given = {n: bound.arguments[snake_case(n)] for n in names if snake_case(n) in bound.arguments}
        arrays = {n: _as_input(snake_case(n), given[n]) for n in series_in}
        length = len(arrays[series_in[0]])
        values = {}
        for kind, n in scalars:
            v = given[n]
            if v is None:  # the whole of the arrays
                v = {"start": 0, "end": length, "count": length, "bars": length}[n]
            elif snake_case(n) in passed:
                v = checked_scalar(export["name"], n, v)
            values[n] = int(v) if kind == "int32" else float(v)
        touched, start = _touched(values)
        if touched:
            if start < 0:
                raise ValueError(f"{export['name']}: start {start} is before the first element")
            for n, a in arrays.items():
                if len(a) < touched:
                    raise ValueError(f"{export['name']}: {snake_case(n)} has {len(a)} elements, "
                                     f"the call needs {touched}")
        outputs = _outputs(export["name"], written, arrays, length, touched, bound.arguments["out"])
        rolling = "bars" in values
        call_arrays = {}
        for n, a in arrays.items():
            if roles[n] == "inout":  # rewritten in place: the library works on the result array
                outputs[n][:len(a)] = a
                call_arrays[n] = outputs[n]
            elif roles[n] == "pairs" and not rolling:  # smoothed in place: the library works on a copy
                call_arrays[n] = a.copy()
            else:  # only read
                call_arrays[n] = a if a.flags.c_contiguous and a.flags.writeable else np.array(a)
        for n in written:
            call_arrays.setdefault(n, outputs[n])
        arguments = [values[n] if n in values else call_arrays[n] for n in names]
        value = _native.call(export["name"], arguments)
        asked = values["end"] - values["start"] if "start" in values else values.get("count", 0)
        if _is_failure(export, value, asked):
            what = f"status {_code(value)}" if _native.is_status_code(value) else f"result {value}"
            raise KestrovaError(value, _native.meaning(value), f"{export['name']}: {what}: {_native.meaning(value)}")
        return Result(value, *[outputs[n] for n in written])

    # Named as the package's attribute, so that the function pickles.
    function.__name__ = python_name(export["name"])
    function.__qualname__ = function.__name__
    function.__module__ = "kestrova"
    function.result_type = Result
    function.kinds = {snake_case(n): kind for kind, n in params}
    function.__signature__ = signature
    function.__doc__ = (f"{export['name']} (export {export['ordinal']}) on float64 arrays.\n\n"
                        f"{export['doc']}\n\nParameters:\n{parameter_help([n for _, n in scalars])}\n\n"
                        f"Returns {Result.__name__}{Result._fields}.")
    return function


def _code(value):
    return int(value) if math.isfinite(value) and value == int(value) else value


def _outputs(name, written, arrays, length, touched, out):
    """The arrays the export writes: new ones of the input's length, NaN where
    it writes nothing, or those of `out` (one array, or one per written
    series in the export's order)."""
    if out is None:
        return {n: np.full(length, np.nan) for n in written}
    given = [out] if isinstance(out, np.ndarray) else list(out)
    if len(given) != len(written):
        raise ValueError(f"{name}: out= needs {len(written)} arrays ({', '.join(map(snake_case, written))})")
    result = {}
    for n, a in zip(written, given):
        if not (isinstance(a, np.ndarray) and a.dtype == np.float64 and a.ndim == 1 and a.flags.c_contiguous
                and a.flags.writeable):
            raise TypeError(f"{name}: out= arrays must be writable one-dimensional C-contiguous float64 arrays")
        if len(a) < max(touched, len(arrays[n]) if n in arrays else 0):
            raise ValueError(f"{name}: out= array for {snake_case(n)} has {len(a)} elements, "
                             f"the call needs {max(touched, length)}")
        for other, b in list(result.items()) + [(m, arrays[m]) for m in arrays if m != n]:
            if np.shares_memory(a, b):
                raise ValueError(f"{name}: out= array for {snake_case(n)} shares memory with "
                                 f"{'the out= array for ' if other in result else ''}{snake_case(other)}: "
                                 f"every output needs an array of its own")
        result[n] = a
    return result


EXPORTS = {python_name(e["name"]): _make(e) for e in _native.exports()}
