#!/usr/bin/env bash
# The browser tests: the built page in headless Chromium, served from
# 127.0.0.1, driven by browser_test.mjs through the DevTools protocol and
# checked against the native program.
#
#   tests/web/web_test.sh PAGE_FOLDER KEY_ECHO_FOLDER NATIVE_PROGRAM DATA_FOLDER
#
# KEY_ECHO_FOLDER is the same page with the key echo program (the web build
# with -DPELMORA_WEB_KEY_ECHO=ON writes it to key-echo/ in its build folder).
# The browser is PELMORA_CHROMIUM, else chromium on PATH. The driver
# (playwright-core, pinned by package-lock.json) is installed from the npm
# registry into a scratch folder at each run. Where there is no browser,
# node or npm the tests are skipped with a message and exit status 77.
set -uo pipefail
if [ $# -ne 4 ]; then
  echo "usage: $0 PAGE_FOLDER KEY_ECHO_FOLDER NATIVE_PROGRAM DATA_FOLDER" >&2
  exit 2
fi
here="$(cd "$(dirname "$0")" && pwd)"
page="$(realpath "$1")"
key_echo="$(realpath "$2")"
native="$(realpath "$3")"
data="$(realpath "$4")"

skip() {
  echo "web tests skipped: $*"
  exit 77
}
browser="${PELMORA_CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}"
[ -n "$browser" ] && [ -x "$browser" ] || skip "no chromium (set PELMORA_CHROMIUM, or install Debian's chromium)"
command -v node >/dev/null || skip "no node"
command -v npm >/dev/null || skip "no npm"
for folder in "$page" "$key_echo"; do
  [ -f "$folder/index.html" ] && [ -f "$folder/pelmora.wasm" ] || { echo "no built page in $folder" >&2; exit 1; }
done
[ -x "$native" ] || { echo "no native program at $native" >&2; exit 1; }

work="$(mktemp -d /tmp/pelmora-web-test.XXXXXX)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/driver" "$work/run"
cp "$here/package.json" "$here/package-lock.json" "$work/driver/"
if ! (cd "$work/driver" && npm ci --no-audit --no-fund --loglevel=error >"$work/npm.log" 2>&1); then
  cat "$work/npm.log" >&2
  skip "the driver (playwright-core) could not be installed from the npm registry"
fi

# The native runs keep their undo history's cache in the work folder, never
# the user's.
PELMORA_PAGE="$page" PELMORA_KEY_ECHO="$key_echo" PELMORA_NATIVE="$native" PELMORA_DATA="$data" PELMORA_CHROMIUM="$browser" \
  PELMORA_DRIVER="$work/driver" PELMORA_WORK="$work/run" PELMORA_CACHE="$work/cache" \
  node --test --test-reporter=tap "$here/browser_test.mjs"
status=$?
if [ "$status" -ne 0 ] && [ -n "${WEB_TEST_KEEP:-}" ]; then
  mkdir -p "$WEB_TEST_KEEP" && cp -r "$work/run/." "$WEB_TEST_KEEP/"
  echo "kept the run's files in $WEB_TEST_KEEP" >&2
fi
exit "$status"
