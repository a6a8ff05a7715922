#!/usr/bin/env bash
# Builds from nothing and runs every test twice: in a plain build, and built
# with AddressSanitizer and UBSan. Installs what is missing first.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
"$root/tools/install-deps.sh"
jobs="$(nproc)"
logs="$root/build/logs"
mkdir -p "$logs"

# ctest, its output also kept in the log named; fails as ctest fails.
run_ctest() {
  local build=$1 log=$2
  ctest --test-dir "$build" --output-on-failure -j"$jobs" 2>&1 | tee "$log"
  return "${PIPESTATUS[0]}"
}
# The number of tests a kept ctest log ran.
ran() { sed -n 's/.* tests failed out of \([0-9]*\)$/\1/p' "$1" | tail -n1; }

echo "== plain build"
cmake -S "$root" -B "$root/build/test" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build/test" -j"$jobs"
run_ctest "$root/build/test" "$logs/plain.log"

echo "== AddressSanitizer and UBSan build"
cmake -S "$root" -B "$root/build/sanitize" -DCMAKE_BUILD_TYPE=Debug -DPELMORA_SANITIZE=ON -DPELMORA_BENCH=OFF
cmake --build "$root/build/sanitize" -j"$jobs"
export ASAN_OPTIONS="abort_on_error=0:halt_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
run_ctest "$root/build/sanitize" "$logs/sanitize.log"

echo "== fuzzing the readers and the whole program"
PELMORA_DATA="$root/build/test/data" "$root/tests/fuzz/run.sh" "$root/build/fuzz"

echo "tests: $(($(ran "$logs/plain.log") + $(ran "$logs/sanitize.log"))) passed, 0 failed"
