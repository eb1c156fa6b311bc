"""Scalar arguments checked by the parameter table before the library sees
them: integers must be whole numbers that fit the library's 32 bits,
reals must be numbers, and each must keep to its front-end bound. The
library's own rules (such as count 10 ... 750) stay the library's: it
refuses with its status, as in the terminal."""

import math
import numbers

from ._parameters import PARAMETERS, RULES

KINDS = {name: kind for kind, name in PARAMETERS if kind != "series"}
INT32 = (-2 ** 31, 2 ** 31 - 1)


def _bound(value):
    return f"{value:g}" if isinstance(value, float) else str(value)


def value_range(name):
    """What the table allows for a parameter, as a person reads it:
    "10 ... 750", ">= 1e-09", "1 ... 1024", or "" for no bound."""
    front = PARAMETERS[(KINDS[name], name)]["front"]
    if isinstance(front, tuple):
        return f"{_bound(front[0])} ... {_bound(front[1])}"
    low = next((bound for p, test, bound, _, _ in RULES if p == name and test == "below"), None)
    high = next((bound for p, test, bound, _, _ in RULES if p == name and test == "above"), None)
    if low is not None and high is not None:
        return f"{_bound(low)} ... {_bound(high)}"
    if low is not None:
        return f">= {_bound(low)}"
    return f"<= {_bound(high)}" if high is not None else ""


def _expected(name, what):
    bound = value_range(name)
    return f"{what}, {bound}" if bound else what


def checked_scalar(where, name, value):
    """`value` of parameter `name` as the library takes it (int or float),
    or TypeError / ValueError naming `where`, the parameter and its range."""
    kind = KINDS[name]
    if kind == "int32":
        whole = isinstance(value, numbers.Integral) or (isinstance(value, numbers.Real) and
                                                       float(value).is_integer())
        if isinstance(value, bool) or not whole:
            raise TypeError(f"{where}: {name} must be {_expected(name, 'a whole number')}, not {value!r}")
        checked = int(value)
        if not INT32[0] <= checked <= INT32[1]:
            raise ValueError(f"{where}: {name}={checked} is out of range: {_expected(name, 'a whole number')}")
    else:
        if isinstance(value, bool) or not isinstance(value, numbers.Real):
            raise TypeError(f"{where}: {name} must be {_expected(name, 'a number')}, not {value!r}")
        checked = float(value)
    front = PARAMETERS[(kind, name)]["front"]
    if front == "finite" and not math.isfinite(checked):
        raise ValueError(f"{where}: {name}={checked!r} must be {_expected(name, 'a finite number')}")
    if isinstance(front, tuple) and not front[0] <= checked <= front[1]:
        raise ValueError(f"{where}: {name}={checked!r} is out of range: {value_range(name)}")
    return checked


def parameter_help(names):
    """Lines for a docstring: each parameter's help from the table, with its
    default where it has one."""
    lines = []
    for name in names:
        row = PARAMETERS[(KINDS[name], name)]
        default = f" (default {row['default']!r})" if row["default"] is not None else ""
        lines.append(f"    {name}: {row['help']}{default}")
    return "\n".join(lines)
