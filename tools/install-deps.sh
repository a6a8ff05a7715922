#!/usr/bin/env bash
# Installs, with apt-get, the Debian packages that are missing: with "run"
# those that building and running the program need, with "web" those and
# emscripten for the web page (tools/build-web.sh), with "test" (the
# default) all of them and what the tests, the benchmarks, the fuzzing and
# the browser tests need. With "test" the web packages are tried on their
# own: where they cannot be had, the browser tests say they are skipped.
#
#   tools/install-deps.sh [run|web|test]
set -euo pipefail
run_packages=(cmake g++ gcc make pkg-config libsdl2-dev libx11-dev libpng-dev)
test_packages=(googletest libgtest-dev libbenchmark-dev xvfb xdotool imagemagick netpbm python3-pil x11-utils openbox
               clang libclang-rt-14-dev llvm-14
               desktop-file-utils man-db groff-base libxml2-utils shared-mime-info dpkg-dev
               python3-gi gir1.2-glib-2.0)
web_packages=(emscripten)
# The browser tests: headless Chromium, and node with npm for their driver.
browser_packages=(emscripten chromium nodejs)
web_optional=()
case "${1:-test}" in
  run) packages=("${run_packages[@]}") ;;
  web) packages=("${run_packages[@]}" "${web_packages[@]}") ;;
  test)
    packages=("${run_packages[@]}" "${test_packages[@]}")
    web_optional=("${browser_packages[@]}")
    # A node from elsewhere brings its own npm; Debian's comes apart.
    command -v npm >/dev/null || web_optional+=(npm)
    ;;
  *) echo "usage: $0 [run|web|test]" >&2; exit 2 ;;
esac
missing_of() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}
mapfile -t missing < <(missing_of "${packages[@]}")
mapfile -t optional < <(missing_of "${web_optional[@]}")
[ ${#missing[@]} -eq 0 ] && [ ${#optional[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if [ ${#optional[@]} -gt 0 ]; then
  echo "Installing for the browser tests: ${optional[*]}"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${optional[@]}" ||
    echo "install-deps: cannot install ${optional[*]}: the browser tests will be skipped" >&2
fi
