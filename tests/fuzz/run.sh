#!/usr/bin/env bash
# Builds the fuzz harnesses of the readers (the converter's PNG reader too), the DOS name layer and the whole program (clang's libFuzzer with AddressSanitizer
# and UBSan, the project in this folder) and runs each for a bounded time, up
# to four at once. Prints one line per harness, and exits non-zero when any
# harness finds a fault (a crash, a sanitizer report, a failed check, a leak,
# a timeout, running out of memory) or cannot be built or run.
#
#   tests/fuzz/run.sh [BUILD_DIR]      BUILD_DIR defaults to build/fuzz
#
# FUZZ_SECONDS sets each harness's time (15). An input that failed is kept as
# BUILD_DIR/crashes/<harness>-...; BUILD_DIR/fuzz_<harness> INPUT runs it
# again. The corpus each run grows is kept in BUILD_DIR/corpus/<harness>.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${1:-$root/build/fuzz}"
seconds="${FUZZ_SECONDS:-15}"
jobs="$(nproc)"
harnesses=(dpc pal font script cursor pcx krx names png program)

cxx=""
for candidate in clang++ clang++-14; do
  if command -v "$candidate" >/dev/null; then cxx="$(command -v "$candidate")"; break; fi
done
if [ -z "$cxx" ]; then
  echo "fuzz: clang++ not found (Debian: clang libclang-rt-14-dev)" >&2
  exit 1
fi

mkdir -p "$build"
build="$(cd "$build" && pwd)"
if ! cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER="$cxx" >"$build/configure.log" 2>&1 ||
   ! cmake --build "$build" -j"$jobs" >"$build/build.log" 2>&1; then
  cat "$build/configure.log" "$build/build.log" >&2
  echo "fuzz: the harnesses did not build" >&2
  exit 1
fi

# Fresh seeds each run; the corpora in corpus/ carry on from earlier runs.
rm -rf "$build/seeds"
"$here/make_seeds.sh" "$build/seeds"
cp -R "$here/seeds/script" "$build/seeds/script"
mkdir -p "$build/crashes" "$build/logs" "$build/tmp"

export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
unset LSAN_OPTIONS
for symbolizer in llvm-symbolizer llvm-symbolizer-14; do
  if command -v "$symbolizer" >/dev/null; then
    export ASAN_SYMBOLIZER_PATH="$(command -v "$symbolizer")"
    break
  fi
done
# The harnesses make their private folders here, not in /tmp.
export TMPDIR="$build/tmp"
# The program harness runs the whole program: it needs the data files.
export PELMORA_DATA="${PELMORA_DATA:-$root/build/test/data}"
if [ ! -f "$PELMORA_DATA/PELM.PMF" ]; then
  echo "fuzz: no data files in $PELMORA_DATA (build the project first, or set PELMORA_DATA)" >&2
  exit 1
fi

options() {
  case "$1" in
    dpc) echo "-max_len=8192" ;;
    cursor) echo "-max_len=4096" ;;
    pal) echo "-max_len=1024" ;;
    pcx) echo "-max_len=8192" ;;
    krx) echo "-max_len=64004" ;;
    font) echo "-max_len=12000" ;;
    script) echo "-max_len=4096 -dict=$here/script.dict" ;;
    names) echo "-max_len=4096" ;;
    png) echo "-max_len=16384 -dict=$here/png.dict" ;;
    program) echo "-max_len=768" ;;
  esac
}

start() {
  local h="$1"
  mkdir -p "$build/corpus/$h"
  # shellcheck disable=SC2046
  "$build/fuzz_$h" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/crashes/$h-" $(options "$h") \
    "$build/corpus/$h" "$build/seeds/$h" >"$build/logs/$h.log" 2>&1
}

summary() {
  local h="$1" status="$2" log="$build/logs/$1.log"
  local done_line stats
  done_line="$(grep -m1 -E '^Done [0-9]+ runs' "$log")"
  stats="$(grep -E 'DONE +cov:' "$log" | tail -n1 | sed -E 's/.*(cov: [0-9]+).*(corp: [0-9]+).*/\1, \2 inputs/')"
  if [ "$status" -eq 0 ] && [ -n "$done_line" ]; then
    echo "fuzz $h: ok, ${done_line#Done }, $stats"
    return 0
  fi
  local why input
  why="$(grep -m1 -E 'ERROR: |runtime error:|reader check failed|ALARM|out-of-memory|leak' "$log" | sed -E 's/^==[0-9]+==//')"
  input="$(grep -m1 -oE 'written to [^ ]+' "$log" | sed 's/^written to //')"
  echo "fuzz $h: FAILED (exit $status): ${why:-see the log}; input ${input:-none}; log $log"
  return 1
}

failed=0
parallel=$((jobs < 4 ? jobs : 4))
for ((i = 0; i < ${#harnesses[@]}; i += parallel)); do
  batch=("${harnesses[@]:i:parallel}")
  pids=()
  for h in "${batch[@]}"; do
    start "$h" &
    pids+=($!)
  done
  for k in "${!batch[@]}"; do
    wait "${pids[$k]}"
    summary "${batch[$k]}" $? || failed=1
  done
done
exit "$failed"
