#!/usr/bin/env bash
# The web page's figures: the size of what a browser loads (each file, and
# gzip-compressed as a server may send it), and the time to its first frame
# in headless Chromium, served from 127.0.0.1. With a file name, also a
# screenshot of the page with a picture painted in it (docs/screenshots/web.png).
#
#   bench/measure-web.sh [PAGE_FOLDER [SCREENSHOT]]    PAGE_FOLDER defaults to build/web/page
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
page="$(cd "${1:-$root/build/web/page}" && pwd)"
screenshot="${2:+$(realpath -m "$2")}"
browser="${PELMORA_CHROMIUM:-$(command -v chromium)}"
work=$(mktemp -d /tmp/pelmora-measure-web.XXXXXX)
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

total=0 total_gz=0
for file in index.html page.js page.css pelmora.js pelmora.wasm pelmora.data manifest.webmanifest icon.svg sw.js; do
  size=$(stat -c %s "$page/$file")
  gz=$(gzip -9 -c "$page/$file" | wc -c)
  total=$((total + size)) total_gz=$((total_gz + gz))
  printf '%-21s %8d bytes  %8d gzip\n' "$file" "$size" "$gz"
done
printf '%-21s %8d bytes  %8d gzip\n' total "$total" "$total_gz"

cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$work/"
(cd "$work" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
(cd "$page" && exec python3 -m http.server "$port" --bind 127.0.0.1 >/dev/null 2>&1) &
server_pid=$!
for _ in $(seq 50); do curl -sf "http://127.0.0.1:$port/index.html" >/dev/null && break; sleep 0.1; done
node "$root/bench/web_measure.mjs" "http://127.0.0.1:$port" "$browser" "$work" ${screenshot:+"$screenshot"}
