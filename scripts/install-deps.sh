#!/usr/bin/env bash
# Installs what the builds and tests need, from Debian's packages. Does
# nothing when everything is there already. Usage: install-deps.sh [native|all]
# (native: compiler, CMake, test, benchmark and tool libraries; all: also the
# mingw-w64 cross compilers and wine for the Windows DLLs).
set -euo pipefail
what=${1:-all}

native=(g++ cmake make pkg-config python3 libgtest-dev libbenchmark-dev
        libcli11-dev libfmt-dev libplplot-dev plplot-driver-cairo zip unzip)
windows=(g++-mingw-w64-i686 g++-mingw-w64-x86-64 wine wine32:i386 wine64)

packages=("${native[@]}")
[ "$what" = all ] && packages+=("${windows[@]}")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo=sudo
if [ "$what" = all ] && ! dpkg --print-foreign-architectures | grep -q i386; then
  $sudo dpkg --add-architecture i386
fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
