#!/usr/bin/env bash
# Installs, with apt-get, the Debian packages that building and testing need,
# when any of them is missing.
set -euo pipefail
packages=(cmake g++ gcc make pkg-config libsdl2-dev libx11-dev libpng-dev googletest libgtest-dev
          libbenchmark-dev xvfb xdotool imagemagick netpbm python3-pil x11-apps clang libclang-rt-14-dev
          llvm-14)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
