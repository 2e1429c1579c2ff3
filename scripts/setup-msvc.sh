#!/usr/bin/env bash
# Installs what the MSVC-ABI build of the modules (preset windows-msvc) and
# its loader check under Wine (tools/winload/check-modules) need on a Debian
# (12) machine, beside what scripts/setup.sh installs (clang 14):
#   libc++-14-dev  LLVM's C++ library headers, used in their Microsoft mode;
#   libwine-dev    Wine's MSVC-compatible C runtime and Windows headers and
#                  the import libraries of ucrtbase, kernel32, user32, ...;
#   lld            lld-link, the linker;
#   llvm-14        llvm-dlltool (the simulator's import library), llvm-ar,
#                  llvm-rc (resource scripts), llvm-readobj (imports);
#   wine64         runs the loader and the module DLLs, headless.
# That is the smallest set: nothing of MSVC itself exists in Debian, and
# Wine's tools (wine64-tools: winegcc, widl) are not needed.
set -euo pipefail

packages=(libc++-14-dev libwine-dev lld llvm-14 wine64)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "setup-msvc: everything is installed"
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get install -y --no-install-recommends "${missing[@]}"
