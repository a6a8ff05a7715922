#!/usr/bin/env bash
# Builds from nothing and runs every test twice: in a plain build, and built
# with AddressSanitizer and UBSan; builds the web page and runs it in
# headless Chromium against the plain build; then fuzzes the readers and the
# whole program from fresh corpora beside the committed seeds. Installs what is
# missing first. The last line adds up what the stages reported.
set -uo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
"$root/tools/install-deps.sh" test || exit 1
jobs="$(nproc)"
logs="$root/build/logs"
# Nothing is kept from an earlier run: build folders, fuzz corpora, logs.
rm -rf "$root/build/test" "$root/build/sanitize" "$root/build/fuzz" "$root/build/web" "$logs"
mkdir -p "$logs"
status=0

# Configure, build and run ctest in BUILD with the cmake options that
# follow; the output is kept in LOG.
build_and_test() {
  local build=$1 log=$2
  shift 2
  if ! cmake -S "$root" -B "$build" "$@" || ! cmake --build "$build" -j"$jobs"; then
    echo "build failed" >"$log"
    status=1
    return
  fi
  ctest --test-dir "$build" --output-on-failure -j"$jobs" 2>&1 | tee "$log"
  [ "${PIPESTATUS[0]}" -eq 0 ] || status=1
}

# "PASSED FAILED" from ctest's summary line in LOG, or "0 1" without one.
ctest_counts() {
  local line total failed
  line=$(grep -E '[0-9]+ tests failed out of [0-9]+$' "$1" | tail -n1)
  if [ -z "$line" ]; then
    echo "0 1"
    return
  fi
  failed=$(sed -E 's/.* ([0-9]+) tests failed out of [0-9]+$/\1/' <<<"$line")
  total=$(sed -E 's/.* out of ([0-9]+)$/\1/' <<<"$line")
  echo "$((total - failed)) $failed"
}

echo "== plain build"
build_and_test "$root/build/test" "$logs/plain.log" -DCMAKE_BUILD_TYPE=RelWithDebInfo

echo "== the web page in headless Chromium"
# Built with emscripten and checked against the plain build's program; where
# emscripten or the browser cannot be had the stage says it is skipped.
web_test() {
  if ! command -v emcc >/dev/null; then
    echo "web tests skipped: emscripten is not installed (tools/install-deps.sh could not install it)"
    return
  fi
  if ! JOBS="$jobs" "$root/tools/build-web.sh" "$root/build/web/page" -DPELMORA_WEB_KEY_ECHO=ON; then
    echo "web: the page did not build"
    return
  fi
  "$root/tests/web/web_test.sh" "$root/build/web/page" "$root/build/web/wasm/key-echo" \
    "$root/build/test/pelmora" "$root/build/test/data"
}
web_test 2>&1 | tee "$logs/web.log"

echo "== AddressSanitizer and UBSan build"
export ASAN_OPTIONS="abort_on_error=0:halt_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
build_and_test "$root/build/sanitize" "$logs/sanitize.log" -DCMAKE_BUILD_TYPE=Debug -DPELMORA_SANITIZE=ON -DPELMORA_BENCH=OFF
unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS

echo "== fuzzing the readers and the whole program"
PELMORA_DATA="$root/build/test/data" "$root/tests/fuzz/run.sh" "$root/build/fuzz" 2>&1 | tee "$logs/fuzz.log"
[ "${PIPESTATUS[0]}" -eq 0 ] || status=1

read -r plain_passed plain_failed <<<"$(ctest_counts "$logs/plain.log")"
read -r sanitize_passed sanitize_failed <<<"$(ctest_counts "$logs/sanitize.log")"
fuzz_passed=$(grep -c '^fuzz [a-z]*: ok' "$logs/fuzz.log")
fuzz_failed=$(grep -c '^fuzz [a-z]*: FAILED' "$logs/fuzz.log")
if [ "$fuzz_passed" -eq 0 ] && [ "$fuzz_failed" -eq 0 ]; then fuzz_failed=1; fi
# The browser tests' counts from node's test runner; a page that did not
# build, or a run without a count, is one failure; a skip counts nothing.
web_passed=$(sed -nE 's/^# pass ([0-9]+)$/\1/p' "$logs/web.log" | tail -n1)
web_failed=$(sed -nE 's/^# fail ([0-9]+)$/\1/p' "$logs/web.log" | tail -n1)
web_note="web $web_passed/$web_failed"
if grep -q '^web tests skipped: ' "$logs/web.log"; then
  web_passed=0 web_failed=0
  web_note="web skipped: $(sed -n 's/^web tests skipped: //p' "$logs/web.log" | head -n1)"
elif [ -z "$web_passed" ] || [ -z "$web_failed" ]; then
  web_passed=${web_passed:-0} web_failed=$(( ${web_failed:-0} > 0 ? web_failed : 1 ))
  web_note="web $web_passed/$web_failed"
fi
[ "$web_failed" -eq 0 ] || status=1
passed=$((plain_passed + sanitize_passed + fuzz_passed + web_passed))
failed=$((plain_failed + sanitize_failed + fuzz_failed + web_failed))
echo "tests: $passed passed, $failed failed (plain $plain_passed/$plain_failed," \
  "sanitizers $sanitize_passed/$sanitize_failed, fuzz harnesses $fuzz_passed/$fuzz_failed, $web_note)"
[ "$failed" -eq 0 ] && exit "$status"
exit 1
