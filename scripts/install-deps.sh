#!/usr/bin/env bash
# Installs what the builds and tests need, from Debian's packages. Does
# nothing when everything is there already.
#   install-deps.sh [GROUP...]      (default: all)
# Groups: native (compiler, CMake, test, benchmark and tool libraries, the
# Python package's build and test packages),
# windows (the mingw-w64 cross compilers and wine for the Windows DLLs),
# fuzz (clang with libFuzzer and its sanitizer runtimes, for the fuzz
# preset; gcc's sanitizer runtimes come with g++), all (every group).
set -euo pipefail
[ $# -gt 0 ] || set -- all

native=(g++ cmake make pkg-config python3 libgtest-dev libbenchmark-dev libmpfr-dev
        libcli11-dev libfmt-dev libplplot-dev plplot-driver-cairo help2man zip unzip
        python3-dev python3-venv python3-pip python3-setuptools python3-wheel pybind11-dev
        python3-numpy python3-pandas python3-pytest python3-matplotlib python3-dask python3-distributed)
windows=(g++-mingw-w64-i686 g++-mingw-w64-x86-64 wine wine32:i386 wine64)
fuzz=(clang libclang-rt-dev)

packages=()
for group in "$@"; do
  case $group in
    native) packages+=("${native[@]}") ;;
    windows) packages+=("${windows[@]}") ;;
    fuzz) packages+=("${fuzz[@]}") ;;
    all) packages+=("${native[@]}" "${windows[@]}" "${fuzz[@]}") ;;
    *) echo "install-deps.sh: unknown group '$group' (native, windows, fuzz, all)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo=sudo
if printf '%s\n' "${missing[@]}" | grep -q ':i386$' && ! dpkg --print-foreign-architectures | grep -q i386; then
  $sudo dpkg --add-architecture i386
fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
