#!/usr/bin/env bash
# Builds from nothing and runs every test twice: in a plain build, and built
# with AddressSanitizer and UBSan; then fuzzes the readers and the whole
# program from fresh corpora beside the committed seeds. Installs what is
# missing first. The last line adds up what the stages reported.
set -uo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
"$root/tools/install-deps.sh" test || exit 1
jobs="$(nproc)"
logs="$root/build/logs"
# Nothing is kept from an earlier run: build folders, fuzz corpora, logs.
rm -rf "$root/build/test" "$root/build/sanitize" "$root/build/fuzz" "$logs"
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
passed=$((plain_passed + sanitize_passed + fuzz_passed))
failed=$((plain_failed + sanitize_failed + fuzz_failed))
echo "tests: $passed passed, $failed failed (plain $plain_passed/$plain_failed," \
  "sanitizers $sanitize_passed/$sanitize_failed, fuzz harnesses $fuzz_passed/$fuzz_failed)"
[ "$failed" -eq 0 ] && exit "$status"
exit 1
