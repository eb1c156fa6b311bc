#!/usr/bin/env bash
# Two clean builds of the checked-out commit give the same bytes.
#
#   bash scripts/reproducible.sh
#       builds the bundles twice from nothing (scripts/bundle.sh on fresh
#       build-release, build-release-w32 and build-release-w64 folders) and
#       compares the two Windows zips, the two Linux tarballs and the DLLs
#       in them byte for byte
#   bash scripts/reproducible.sh --dlls ZIP
#       builds both DLLs once more in fresh folders elsewhere (another path)
#       and compares them with the DLLs inside ZIP; cheap enough for CI
#
# The DLLs are linked with a zero PE time stamp (cmake/WindowsDll.cmake);
# the bundled ones carry the time of the last commit (or SOURCE_DATE_EPOCH),
# which is also every archive entry's time, and the archives list their
# entries sorted.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() { echo "usage: $0 [--dlls ZIP]" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

same() {  # same WHAT FILE_A FILE_B
  if cmp -s "$2" "$3"; then
    echo "   identical: $1 ($(sha256sum <"$2" | cut -c1-16))"
  else
    echo "   DIFFERENT: $1 ($2 and $3)"
    status=1
  fi
}

if [ "${1:-}" = --dlls ]; then
  [ $# -eq 2 ] || usage
  zip=$2
  echo "== the DLLs of $zip against a fresh build of each"
  unzip -q "$zip" -d "$work/zip"
  for preset in w32 w64; do
    dir=$work/build-$preset
    cmake --preset "$preset" -B "$dir" >"$work/$preset-configure.log" 2>&1 ||
      { tail -n 40 "$work/$preset-configure.log"; exit 1; }
    cmake --build "$dir" -j "${KESTROVA_JOBS:-$(nproc)}" --target kestrova >"$work/$preset-build.log" 2>&1 ||
      { tail -n 60 "$work/$preset-build.log"; exit 1; }
    # The bundle holds the DLL as `cmake --install --strip` leaves it in
    # scripts/bundle.sh, with the bundle's time in its PE header.
    strip_tool=$(sed -n 's/^CMAKE_STRIP:[A-Z]*=//p' "$dir/CMakeCache.txt")
    SOURCE_DATE_EPOCH=$(scripts/source-date-epoch.sh) "$strip_tool" -o "$work/$preset.dll" "$dir/src/Kestrova.dll"
    mql=MQL4
    [ "$preset" = w64 ] && mql=MQL5
    same "$mql/Libraries/Kestrova.dll" "$work/zip/$mql/Libraries/Kestrova.dll" "$work/$preset.dll"
  done
  exit $status
fi
[ $# -eq 0 ] || usage

for round in 1 2; do
  echo "== clean build $round of the bundles"
  rm -rf build-release build-release-w32 build-release-w64
  bash scripts/bundle.sh >"$work/bundle-$round.log" 2>&1 || { tail -n 60 "$work/bundle-$round.log"; exit 1; }
  mkdir "$work/$round"
  cp dist/* "$work/$round/"
  unzip -q "$work/$round"/Kestrova-*-windows.zip -d "$work/$round/zip"
done
echo "== the two builds"
for file in "$work/1"/Kestrova-*-windows.zip "$work/1"/kestrova-*-linux-*.tar.gz; do
  name=${file##*/}
  same "$name" "$file" "$work/2/$name"
done
for dll in MQL4/Libraries/Kestrova.dll MQL5/Libraries/Kestrova.dll; do
  same "$dll" "$work/1/zip/$dll" "$work/2/zip/$dll"
done
exit $status
