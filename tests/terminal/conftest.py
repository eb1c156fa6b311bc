"""What the driver's tests share: the repository's paths and the built
tools the CTest entries name in the environment."""

import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
DRIVER = os.path.join(ROOT, "tools", "terminal", "terminal.py")
SAMPLE = os.path.join(HERE, "fixtures", "sample")
# kestrova_terminal_files, the kestrova tool, and the suite's cache (when
# given, so that the harness runtime is not compiled again).
FILES = os.environ.get("KESTROVA_TERMINAL_FILES")
TOOL = os.environ.get("KESTROVA_TOOL")
CACHE = os.environ.get("KESTROVA_TERMINAL_CACHE")
