#!/usr/bin/env bash
# The Python package (python/) with Debian's Python (/usr/bin/python3 and its
# numpy, pandas, setuptools, pybind11; the python3 first on PATH may be
# another interpreter without them). Builds nothing twice: the extension
# module is built in the given CMake tree.
#
#   scripts/python-package.sh test BUILD
#       installs the package into the venv BUILD/python-venv as
#       docs/python.md says, then runs its tests (python/tests) against the
#       tool and the shared library of BUILD
#   scripts/python-package.sh wheel BUILD OUT
#       builds the wheel into OUT, installs it into a fresh venv and checks
#       that it imports and computes
set -euo pipefail
cd "$(dirname "$0")/.."
python=/usr/bin/python3

[ $# -ge 2 ] || { echo "usage: $0 test BUILD | wheel BUILD OUT" >&2; exit 2; }
command=$1 build=$(cd "$2" && pwd)
export KESTROVA_BUILD_DIR=$build

case $command in
  test)
    venv=$build/python-venv
    [ -x "$venv/bin/python" ] || "$python" -m venv --system-site-packages "$venv"
    # setuptools' build folder would carry files deleted from the sources into the package.
    rm -rf python/build
    "$venv/bin/pip" install -q --no-build-isolation --no-deps --force-reinstall ./python
    # From the repository's top, so that python/kestrova (the sources) does
    # not shadow the installed package.
    KESTROVA_TOOL=$build/tools/kestrova KESTROVA_LIBRARY=$build/src/libkestrova.so \
      "$venv/bin/python" -m pytest -q -p no:cacheprovider python/tests
    ;;
  wheel)
    [ $# -eq 3 ] || { echo "usage: $0 wheel BUILD OUT" >&2; exit 2; }
    out=$3
    mkdir -p "$out"
    rm -rf python/build
    "$python" -m pip wheel -q --no-build-isolation --no-deps -w "$out" ./python
    wheel=$(ls "$out"/kestrova-*.whl)
    check=$(mktemp -d)
    trap 'rm -rf "$check"' EXIT
    "$python" -m venv --system-site-packages "$check/venv"
    "$check/venv/bin/pip" install -q --no-deps "$wheel"
    (cd "$check" && venv/bin/python -c "
import kestrova
frame = kestrova.rolling('nd', kestrova.builtin_prices().tail(200))
assert len(frame) == 101 and list(frame.columns) == ['USD', 'EUR', 'GBP', 'CHF', 'JPY']
print('   ' + '$(basename "$wheel")' + ': imports and computes (kestrova', kestrova.__version__ + ')')")
    ;;
  *) echo "$0: unknown command '$command' (test, wheel)" >&2; exit 2 ;;
esac
