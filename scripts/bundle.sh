#!/usr/bin/env bash
# Builds the release bundles, checks them and puts them into dist/:
#
#   Kestrova-<version>-windows.zip          unpacks into the terminal's data folder
#   kestrova-<version>-linux-<arch>.tar.gz  the install tree of the native build
#   kestrova-<version>-cp*-linux_*.whl       the Python package (docs/python.md)
#   SHA256SUMS                              checksums of all three
#
# The checks: the zip holds exactly the expected files; the two DLLs taken
# from it pass the Windows test program under wine, each beside the program
# built for its architecture; the unpacked tarball serves the consumer
# project (tests/consumer) through find_package and pkg-config; the wheel
# installs into a fresh virtual environment and computes.
#
#   bash scripts/bundle.sh
#       installs what is missing, configures and builds the presets release,
#       release-w32 and release-w64 (build-release*, only the targets needed)
#   bash scripts/bundle.sh --from NATIVE W32 W64
#       bundles three Release build trees (paths from the repository's top)
#       that are built already, tests included (CI, after check.sh)
#
# The version is PROJECT_VERSION of the top-level CMakeLists.txt, read from
# the configured native build.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() { echo "usage: $0 [--from NATIVE_BUILD W32_BUILD W64_BUILD]" >&2; exit 2; }

if [ "${1:-}" = --from ]; then
  [ $# -eq 4 ] || usage
  native=$2 w32=$3 w64=$4
else
  [ $# -eq 0 ] || usage
  scripts/install-deps.sh all
  native=build-release w32=build-release-w32 w64=build-release-w64
  scripts/build-presets.sh release release-w32 release-w64
fi

cache_value() {  # cache_value BUILD_DIR NAME
  sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt"
}
version=$(cache_value "$native" CMAKE_PROJECT_VERSION)
[ -n "$version" ] || { echo "no project version in $native/CMakeCache.txt" >&2; exit 1; }
for dir in "$native" "$w32" "$w64"; do
  if [ "$(cache_value "$dir" CMAKE_PROJECT_VERSION)" != "$version" ]; then
    echo "$dir is configured for another version than $native ($version): reconfigure it" >&2
    exit 1
  fi
  if [ "$(cache_value "$dir" CMAKE_BUILD_TYPE)" != Release ] || [ -n "$(cache_value "$dir" KESTROVA_SANITIZE)" ]; then
    echo "$dir is not a plain Release build" >&2
    exit 1
  fi
done
arch=$(uname -m)
zip_name=Kestrova-$version-windows.zip
linux_name=kestrova-$version-linux-$arch

# Every file in the bundles gets the time of the last commit, so that the same
# sources and binaries give the same archives; strip writes the same time into
# the PE header of each DLL it installs.
epoch=$(scripts/source-date-epoch.sh)
export SOURCE_DATE_EPOCH=$epoch

# The bundles are made in a folder of their own and moved to dist/ once
# every check has passed.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=$work/out
mkdir -p "$out" dist
rm -f dist/Kestrova-*-windows.zip dist/kestrova-*-linux-*.tar.gz dist/kestrova-*.whl dist/SHA256SUMS

# ---- Linux: the install tree -------------------------------------------
echo "== $linux_name.tar.gz"
cmake --install "$native" --prefix "$work/$linux_name" --strip >/dev/null
tar --sort=name --mtime="@$epoch" --owner=0 --group=0 --numeric-owner --mode=u+rwX,go=rX \
    -C "$work" -cf - "$linux_name" | gzip -9n >"$out/$linux_name.tar.gz"

# ---- Python: the wheel, its extension built in the native tree -----------
echo "== the Python wheel"
scripts/python-package.sh wheel "$native" "$out"
wheel_name=$(cd "$out" && ls kestrova-*.whl)

# ---- Windows: the terminal's data folder --------------------------------
echo "== $zip_name"
crlf() { sed 's/\r*$/\r/'; }  # line ends of the text files for Windows readers
zip_root=$work/zip
for bits in 32 64; do
  build_dir=$w32 mql=MQL4
  [ $bits = 64 ] && build_dir=$w64 mql=MQL5
  cmake --install "$build_dir" --prefix "$work/install-w$bits" --strip >/dev/null
  mkdir -p "$zip_root/$mql/Libraries"
  cp "$work/install-w$bits/bin/Kestrova.dll" "$zip_root/$mql/Libraries/"
done
# The kits (each Include folder holds its copies of the shared includes).
for mql in MQL4 MQL5; do
  kit=mql${mql#MQL}
  for folder in Include Indicators Scripts Experts; do
    mkdir -p "$zip_root/$mql/$folder"
    cp "$kit/$folder"/*.mq[h${mql#MQL}] "$zip_root/$mql/$folder/"
  done
done
sed "s/@VERSION@/$version/g" packaging/README-windows.txt | crlf >"$zip_root/Kestrova-README.txt"
crlf <LICENSE >"$zip_root/Kestrova-LICENSE.txt"
crlf <packaging/THIRD-PARTY-NOTICES.txt >"$zip_root/Kestrova-THIRD-PARTY-NOTICES.txt"
# Sorted names, one time, one mode whatever the umask, no extra attributes
# (-X), no folder entries (-D).
find "$zip_root" -type f -exec chmod 644 {} +
find "$zip_root" -exec touch -h -d "@$epoch" {} +
(cd "$zip_root" && find . -type f | sed 's|^\./||' | LC_ALL=C sort |
   TZ=UTC zip -q -9 -X -D "$out/$zip_name" -@)

(cd "$out" && sha256sum "$zip_name" "$linux_name.tar.gz" "$wheel_name" >SHA256SUMS)

# ---- Checks ---------------------------------------------------------------
fail() { echo "bundle check failed: $*" >&2; exit 1; }

echo "== check: file list of $zip_name"
expected="Kestrova-LICENSE.txt
Kestrova-README.txt
Kestrova-THIRD-PARTY-NOTICES.txt
$(cd mql4 && find Include Indicators Scripts Experts -name '*.mq[h4]' | sed 's|^|MQL4/|')
MQL4/Libraries/Kestrova.dll
$(cd mql5 && find Include Indicators Scripts Experts -name '*.mq[h5]' | sed 's|^|MQL5/|')
MQL5/Libraries/Kestrova.dll"
expected=$(LC_ALL=C sort <<<"$expected")
for required in MQL4/Include/Kestrova.mqh MQL4/Scripts/KestrovaSelfCheck.mq4 \
                MQL5/Include/Kestrova.mqh MQL5/Scripts/KestrovaSelfCheck.mq5; do
  grep -qx "$required" <<<"$expected" || fail "the kit lacks $required"
done
listed=$(unzip -Z1 "$out/$zip_name" | LC_ALL=C sort)
[ "$listed" = "$expected" ] || fail "$zip_name holds
$listed
expected
$expected"

echo "== check: the DLLs from $zip_name under the Windows test program"
unzip -q "$out/$zip_name" -d "$work/unzipped"
for bits in 32 64; do
  build_dir=$w32 mql=MQL4
  [ $bits = 64 ] && build_dir=$w64 mql=MQL5
  dir=$work/dll-test-w$bits
  mkdir "$dir"
  cp "$build_dir/tests/windows/kestrova_dll_tests.exe" "$dir/"
  cp "$work/unzipped/$mql/Libraries/Kestrova.dll" "$dir/"
  if ! WINEDEBUG=-all wine "$dir/kestrova_dll_tests.exe" >"$dir/log" 2>&1; then
    tail -n 40 "$dir/log"
    fail "$mql/Libraries/Kestrova.dll fails the $bits-bit Windows test program"
  fi
  echo "   $mql/Libraries/Kestrova.dll: $(grep -E '^\[  PASSED  \]' "$dir/log")"
done

echo "== check: $linux_name.tar.gz with the consumer project"
mkdir "$work/untarred"
tar -C "$work/untarred" -xzf "$out/$linux_name.tar.gz"
[ "$(ls "$work/untarred")" = "$linux_name" ] || fail "the tarball does not unpack into one folder $linux_name"
tree=$work/untarred/$linux_name
for file in bin/kestrova include/kestrova.h lib/libkestrova.a "lib/libkestrova.so.${version%%.*}" \
            share/doc/Kestrova/LICENSE share/doc/Kestrova/THIRD-PARTY-NOTICES.txt; do
  [ -e "$tree/$file" ] || fail "the tarball lacks $file"
done
if ! cmake -DPREFIX="$tree" -DWORK_DIR="$work/consumer" -DVERSION="$version" \
       -P tests/consumer/check_installed.cmake >"$work/consumer.log" 2>&1; then
  cat "$work/consumer.log"
  fail "the consumer project does not work with the unpacked tarball"
fi
grep -E 'all checks passed' "$work/consumer.log" | sed 's/^-- /   /'

(cd "$out" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS"
mv "$out/$zip_name" "$out/$linux_name.tar.gz" "$out/$wheel_name" "$out/SHA256SUMS" dist/
echo "== dist/"
(cd dist && ls -l "$zip_name" "$linux_name.tar.gz" "$wheel_name" SHA256SUMS && cat SHA256SUMS)
