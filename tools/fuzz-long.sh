#!/usr/bin/env bash
# Runs the fuzz harnesses long: by default a million executions each, on
# corpora kept in fuzz-corpus/ beside build/ (which ./test.sh removes), so
# that every long run carries on from where the last one stopped. The brief
# fuzz stage of ./test.sh starts from fresh corpora each time and is not
# affected. Prints one line per harness (executions, time, workers,
# coverage, corpus size) and exits non-zero when a harness finds a fault;
# the failing input is kept in BUILD_DIR/crashes.
#
#   tools/fuzz-long.sh [HARNESS...]     all harnesses when none is named
#
# Settings: FUZZ_RUNS (1000000 a harness), FUZZ_SECONDS (a time limit a
# harness; none by default), FUZZ_WORKERS (2 processes a harness),
# FUZZ_PARALLEL (2 harnesses at once, so 4 cores by default), FUZZ_CORPUS
# (fuzz-corpus), FUZZ_BUILD (build/fuzz-long). The data files and
# pelmora-convert come from build/test, made there when missing.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD:-$root/build/fuzz-long}"
if [ -z "${PELMORA_DATA:-}" ]; then
  if [ ! -f "$root/build/test/data/PELM.PMF" ] || [ ! -x "$root/build/test/pelmora-convert" ]; then
    { cmake -S "$root" -B "$root/build/test" -DCMAKE_BUILD_TYPE=RelWithDebInfo &&
      cmake --build "$root/build/test" -j"$(nproc)" --target pelmora_data pelmora-convert; } >/dev/null ||
      { echo "fuzz-long: the data files and pelmora-convert did not build" >&2; exit 1; }
  fi
  export PELMORA_DATA="$root/build/test/data"
fi
export FUZZ_RUNS="${FUZZ_RUNS:-1000000}"
export FUZZ_WORKERS="${FUZZ_WORKERS:-2}"
export FUZZ_PARALLEL="${FUZZ_PARALLEL:-2}"
export FUZZ_CORPUS="${FUZZ_CORPUS:-$root/fuzz-corpus}"
if [ "$#" -gt 0 ]; then export FUZZ_HARNESSES="$*"; fi
exec "$root/tests/fuzz/run.sh" "$build"
