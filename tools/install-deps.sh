#!/usr/bin/env bash
# Installs, with apt-get, the Debian packages that are missing: with "run"
# those that building and running the program need, with "test" (the
# default) those and what the tests, the benchmarks and the fuzzing need.
#
#   tools/install-deps.sh [run|test]
set -euo pipefail
run_packages=(cmake g++ gcc make pkg-config libsdl2-dev libx11-dev libpng-dev)
test_packages=(googletest libgtest-dev libbenchmark-dev xvfb xdotool imagemagick netpbm python3-pil x11-utils openbox
               clang libclang-rt-14-dev llvm-14
               desktop-file-utils man-db groff-base libxml2-utils shared-mime-info dpkg-dev)
case "${1:-test}" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac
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
