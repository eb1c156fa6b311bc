"""A one-line progress counter on standard error for long runs."""

import sys
import time

# Runs shorter than this show nothing unless progress=True.
QUIET_SECONDS = 3.0


def _interactive():
    """Whether someone is watching: a terminal, or a notebook's kernel."""
    if "ipykernel" in sys.modules:
        return True
    return hasattr(sys.stderr, "isatty") and sys.stderr.isatty()


class Progress:
    """Counts `total` steps of a run named `label`. progress=True shows
    the count from the start, None shows it in a terminal or notebook once
    the run has taken a few seconds, False never."""

    def __init__(self, label, total, unit, progress=None):
        self.label, self.total, self.unit = label, total, unit
        self.show = False if progress is None and not _interactive() else progress
        self.start = time.monotonic()
        self.shown = False
        self.last = 0.0

    def update(self, done):
        if self.show is False:
            return
        now = time.monotonic()
        if self.show is None and now - self.start < QUIET_SECONDS:
            return
        if done < self.total and now - self.last < 0.2:
            return
        self.last = now
        percent = 100 * done // self.total if self.total else 100
        sys.stderr.write(f"\r{self.label}: {done:,} of {self.total:,} {self.unit} ({percent}%)")
        sys.stderr.flush()
        self.shown = True

    def close(self):
        if self.shown:
            sys.stderr.write("\n")
            sys.stderr.flush()
