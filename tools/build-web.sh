#!/usr/bin/env bash
# Builds the program as a web page into a folder (build/web/page unless
# given): index.html, page.js, page.css, pelmora.js, pelmora.wasm and
# pelmora.data, and for the app a home screen makes of it
# manifest.webmanifest, icon.svg and sw.js. Serve the folder and open it in
# a browser:
#
#   tools/build-web.sh [FOLDER [CMAKE_OPTION...]]
#   cd build/web/page && python3 -m http.server 8000    # then http://localhost:8000/
#
# Installs emscripten (and what the native data generator needs) first.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
page="$(realpath -m "${1:-$root/build/web/page}")"
shift $(($# > 0 ? 1 : 0))
jobs="${JOBS:-$(nproc)}"
"$root/tools/install-deps.sh" web
# Debian's emscripten runs its JavaScript optimiser with the machine's node,
# which must find Debian's node modules.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
# The data files and the icon come from the native generator.
cmake -S "$root" -B "$root/build/web/native" -DCMAKE_BUILD_TYPE=Release -DPELMORA_WINDOW=OFF \
  -DPELMORA_TESTS=OFF -DPELMORA_BENCH=OFF >/dev/null
cmake --build "$root/build/web/native" --target pelmora_data pelmora_icons -j"$jobs" >/dev/null
emcmake cmake -S "$root/platform/hosts/web" -B "$root/build/web/wasm" -DCMAKE_BUILD_TYPE=Release \
  -DPELMORA_DATA_FOLDER="$root/build/web/native/data" \
  -DPELMORA_ICON_FILE="$root/build/web/native/icons/hicolor/scalable/apps/pelmora.svg" \
  -DPELMORA_PAGE_FOLDER="$page" "$@" >/dev/null
cmake --build "$root/build/web/wasm" -j"$jobs"
echo "The page is in $page: serve it with  cd $page && python3 -m http.server 8000"
