"""The package's exceptions and warnings."""

import math

from . import _native


class KestrovaError(Exception):
    """A library call failed: `code` is its result (a status code such as -3,
    or for the cluster layers a NaN or a negative product), `meaning` what it
    means. A failing window of a layer run also has `bar` (its last bar's
    position in the input) and `time` (that bar's time)."""

    def __init__(self, code, meaning, message=None):
        self.code = int(code) if math.isfinite(code) and code == int(code) else code
        self.meaning = meaning
        super().__init__(message or f"status {self.code}: {meaning}")

    def __reduce__(self):
        # Rebuilt from all three arguments (and .bar, .time), so that it
        # crosses to and from worker processes.
        return type(self), (self.code, self.meaning, str(self)), self.__dict__


class KestrovaWarning(RuntimeWarning):
    """Some windows of a run with errors="nan" failed (NaN there)."""


InputError = _native.InputError
InputError.__doc__ = ("Input that cannot be used: the message names the file, line and column "
                      "where it can, and what was expected (a ValueError).")
