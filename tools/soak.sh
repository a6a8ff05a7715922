#!/usr/bin/env bash
# The long soak: builds the program with AddressSanitizer and UBSan (in
# build/soak, kept between runs) and runs tests/soak/soak.cpp on it, by
# default 200,000 passes on a fresh seed. Options go to the soak as they
# are: --passes N, --seed S (a seed gives the same run again), --keep,
# --work DIR (where the scratch folder is made), --growth-kb K, --prepare.
# With --kills N it runs the kill soak (tests/soak/kills.cpp) instead: N
# kills of the program in the middle of its saves in each program, on a
# fresh seed unless --seed S is given (--keep and --work as above).
#
#   [JOBS=N] tools/soak.sh [--passes N] [--seed S] [...]
#   [JOBS=N] tools/soak.sh --kills N [--seed S] [--keep] [--work DIR]
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install-deps.sh" test || exit 1
build="$root/build/soak"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DPELMORA_SANITIZE=ON -DPELMORA_BENCH=OFF >/dev/null || exit 1
cmake --build "$build" -j"${JOBS:-$(nproc)}" --target pelmora pelmora_data pelmora_soak pelmora_kills || exit 1
export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:abort_on_error=0:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp:print_suppressions=0}"
case " $* " in
  *" --kills "*) exec "$build/tests/pelmora_kills" "$@" ;;
  *" --passes "*) exec "$build/tests/pelmora_soak" "$@" ;;
  *) exec "$build/tests/pelmora_soak" --passes 200000 "$@" ;;
esac
