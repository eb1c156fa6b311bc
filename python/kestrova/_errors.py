"""The package's exceptions."""

import math

from . import _native


class KestrovaError(Exception):
    """A library call failed: `code` is its result (a status code such as -3,
    or for the cluster layers a NaN or a negative product), `meaning` what it
    means."""

    def __init__(self, code, meaning, message=None):
        self.code = int(code) if math.isfinite(code) and code == int(code) else code
        self.meaning = meaning
        super().__init__(message or f"status {self.code}: {meaning}")


InputError = _native.InputError
InputError.__doc__ = ("Input that cannot be used: the message names the file, line and column "
                      "where it can, and what was expected (a ValueError).")
