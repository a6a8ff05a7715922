#!/usr/bin/env bash
# Builds from nothing and runs every test twice: in a plain build, and built
# with AddressSanitizer and UBSan. Installs what is missing first.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
"$root/tools/install-deps.sh"
jobs="$(nproc)"

echo "== plain build"
cmake -S "$root" -B "$root/build/test" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build/test" -j"$jobs"
ctest --test-dir "$root/build/test" --output-on-failure -j"$jobs"

echo "== AddressSanitizer and UBSan build"
cmake -S "$root" -B "$root/build/sanitize" -DCMAKE_BUILD_TYPE=Debug -DPELMORA_SANITIZE=ON -DPELMORA_BENCH=OFF
cmake --build "$root/build/sanitize" -j"$jobs"
export ASAN_OPTIONS="abort_on_error=0:halt_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
ctest --test-dir "$root/build/sanitize" --output-on-failure -j"$jobs"

echo "== fuzzing the readers and the whole program"
PELMORA_DATA="$root/build/test/data" "$root/tests/fuzz/run.sh" "$root/build/fuzz"
