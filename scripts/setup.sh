#!/usr/bin/env bash
# Installs what Orlaq needs to build and test on a Debian (12) machine:
# compilers, CMake, GoogleTest, Google Benchmark, FreeType, libpng, the fonts
# the stand-in host draws with, clang's libFuzzer runtime, the mingw-w64
# headers and Python the published-interface checks need, the mingw-w64
# resource compiler for the modules' resource scripts, matplotlib for the
# flight plots, Mesa's offscreen renderer (OSMesa) for the exterior views
# (its headers to build, the library the runner opens when it draws a view),
# LLVM's linker and tools (nm, demangler, dlltool) for the Windows cross
# build of the modules, and for their MSVC-ABI build (preset windows-msvc-abi)
# and its check under Wine: LLVM's libc++ headers (used in their Microsoft
# mode), Wine's MSVC-compatible C runtime and Windows headers and import
# libraries (libwine-dev), llvm-rc, llvm-ar and llvm-readobj (llvm-14), and
# Wine itself (wine64) to run the loader headless, and Chromium to open the
# run report page headless in its test.
set -euo pipefail

packages=(
  cmake g++ clang libclang-rt-14-dev g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 python3
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libfreetype-dev libpng-dev fonts-liberation2 fonts-dejavu-core
  python3-matplotlib pkg-config libosmesa6 libosmesa6-dev
  lld llvm libc++-14-dev libwine-dev llvm-14 wine64
  chromium
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: everything is installed"
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get install -y --no-install-recommends "${missing[@]}"
