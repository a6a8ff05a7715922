#!/usr/bin/env bash
# Builds the fuzz harnesses of the readers (the converter's PNG reader too), the DOS name layer and the whole program (clang's libFuzzer with AddressSanitizer
# and UBSan, the project in this folder) and runs each for a bounded time or
# number of executions. Prints one line per harness, and exits non-zero when
# any harness finds a fault (a crash, a sanitizer report, a failed check, a
# leak, a timeout, running out of memory) or cannot be built or run.
#
#   tests/fuzz/run.sh [BUILD_DIR]      BUILD_DIR defaults to build/fuzz
#
# Settings, all optional:
#   FUZZ_SECONDS    each harness's time (15; no limit when only FUZZ_RUNS is set)
#   FUZZ_RUNS       each harness's executions, its workers' added up
#   FUZZ_WORKERS    processes fuzzing each harness at once, on one corpus (1)
#   FUZZ_PARALLEL   harnesses fuzzed at once (the cores, at most 4)
#   FUZZ_CORPUS     the folder of the corpora (BUILD_DIR/corpus), one
#                   folder per harness, carried on from run to run
#   FUZZ_HARNESSES  the harnesses to run, separated by blanks (all)
#   FUZZ_TMPDIR     where the harnesses write their files (BUILD_DIR/tmp)
#
# An input that failed is kept as BUILD_DIR/crashes/<harness>-...;
# BUILD_DIR/fuzz_<harness> INPUT runs it again. Logs are in BUILD_DIR/logs.
# tools/fuzz-long.sh runs them long, with corpora kept outside build/.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${1:-$root/build/fuzz}"
jobs="$(nproc)"
all=(dpc block pal fade font script cursor pcx krx names png settings program)
read -r -a harnesses <<<"${FUZZ_HARNESSES:-${all[*]}}"
runs="${FUZZ_RUNS:-}"
if [ -n "$runs" ] && [ -z "${FUZZ_SECONDS:-}" ]; then seconds=0; else seconds="${FUZZ_SECONDS:-15}"; fi
workers="${FUZZ_WORKERS:-1}"
parallel="${FUZZ_PARALLEL:-$((jobs < 4 ? jobs : 4))}"
for h in "${harnesses[@]}"; do
  if [[ " ${all[*]} " != *" $h "* ]]; then
    echo "fuzz: no harness $h (there are: ${all[*]})" >&2
    exit 1
  fi
done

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

# The program harness runs the whole program: it needs the data files, which
# are seeds too, as are the files pelmora-convert (beside them) writes.
export PELMORA_DATA="${PELMORA_DATA:-$root/build/test/data}"
if [ ! -f "$PELMORA_DATA/PELM.PMF" ]; then
  echo "fuzz: no data files in $PELMORA_DATA (build the project first, or set PELMORA_DATA)" >&2
  exit 1
fi

# Fresh seeds each run; the corpora carry on from earlier runs.
rm -rf "$build/seeds"
"$here/make_seeds.sh" "$build/seeds" 2>"$build/seeds.log" || { cat "$build/seeds.log" >&2; exit 1; }
cp -R "$here/seeds/script" "$build/seeds/script"
cp -R "$here/seeds/settings" "$build/seeds/settings"
mkdir -p "$build/crashes" "$build/logs" "$build/tmp"
corpus="${FUZZ_CORPUS:-$build/corpus}"
mkdir -p "$corpus"
corpus="$(cd "$corpus" && pwd)"

export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
unset LSAN_OPTIONS
for symbolizer in llvm-symbolizer llvm-symbolizer-14; do
  if command -v "$symbolizer" >/dev/null; then
    export ASAN_SYMBOLIZER_PATH="$(command -v "$symbolizer")"
    break
  fi
done
# The harnesses make their private folders here, not in /tmp; FUZZ_TMPDIR
# moves them (to a memory file system, say, for the harnesses that write
# many files).
export TMPDIR="${FUZZ_TMPDIR:-$build/tmp}"

options() {
  case "$1" in
    dpc) echo "-max_len=8192" ;;
    block) echo "-max_len=8192" ;;
    fade) echo "-max_len=1024" ;;
    cursor) echo "-max_len=4096" ;;
    pal) echo "-max_len=1024" ;;
    pcx) echo "-max_len=8192" ;;
    krx) echo "-max_len=64004" ;;
    font) echo "-max_len=12000" ;;
    script) echo "-max_len=4096 -dict=$here/script.dict" ;;
    names) echo "-max_len=4096" ;;
    png) echo "-max_len=16384 -dict=$here/png.dict" ;;
    settings) echo "-max_len=20000 -dict=$here/settings.dict" ;;
    program) echo "-max_len=768 -dict=$here/program.dict" ;;
  esac
}

# Runs harness $1's workers and waits for them. Each worker makes its share
# of the executions and logs to logs/<harness>.<worker>.log.
start() {
  local h="$1" w pids=() status=0 limits
  mkdir -p "$corpus/$h"
  rm -f "$build/logs/$h".*.log
  limits="-max_total_time=$seconds"
  if [ -n "$runs" ]; then limits="$limits -runs=$(((runs + workers - 1) / workers))"; fi
  for ((w = 1; w <= workers; ++w)); do
    # shellcheck disable=SC2046,SC2086
    "$build/fuzz_$h" $limits -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$build/crashes/$h-" $(options "$h") \
      "$corpus/$h" "$build/seeds/$h" >"$build/logs/$h.$w.log" 2>&1 &
    pids+=($!)
  done
  for w in "${pids[@]}"; do wait "$w" || status=$?; done
  return "$status"
}

summary() {
  local h="$1" status="$2" log total=0 seconds_taken=0 cov=0 done_count=0 n s c
  for log in "$build/logs/$h".*.log; do
    if read -r n s < <(grep -m1 -E '^Done [0-9]+ runs' "$log" | sed -E 's/^Done ([0-9]+) runs in ([0-9]+).*/\1 \2/'); then
      total=$((total + n))
      seconds_taken=$((s > seconds_taken ? s : seconds_taken))
      done_count=$((done_count + 1))
    fi
    c="$(grep -oE 'cov: [0-9]+' "$log" | tail -n1 | sed 's/cov: //')"
    cov=$((${c:-0} > cov ? ${c:-0} : cov))
  done
  if [ "$status" -eq 0 ] && [ "$done_count" -eq "$workers" ]; then
    echo "fuzz $h: ok, $total runs in $seconds_taken second(s), $workers worker(s), cov: $cov, corp: $(find "$corpus/$h" -type f | wc -l) inputs"
    return 0
  fi
  local why="" input=""
  for log in "$build/logs/$h".*.log; do
    [ -n "$why" ] || why="$(grep -m1 -E 'ERROR: |runtime error:|reader check failed|ALARM|out-of-memory|leak' "$log" | sed -E 's/^==[0-9]+==//')"
    [ -n "$input" ] || input="$(grep -m1 -oE 'written to [^ ]+' "$log" | sed 's/^written to //')"
  done
  echo "fuzz $h: FAILED (exit $status): ${why:-see the log}; input ${input:-none}; logs $build/logs/$h.*.log"
  return 1
}

# A pool of FUZZ_PARALLEL harnesses: each one that ends makes room for the
# next, and its line is printed as it ends.
failed=0
declare -A running=()  # pid -> harness
next=0
while [ "$next" -lt "${#harnesses[@]}" ] || [ "${#running[@]}" -gt 0 ]; do
  while [ "$next" -lt "${#harnesses[@]}" ] && [ "${#running[@]}" -lt "$parallel" ]; do
    start "${harnesses[$next]}" &
    running[$!]="${harnesses[$next]}"
    next=$((next + 1))
  done
  ended=""
  wait -n -p ended "${!running[@]}"
  status=$?
  summary "${running[$ended]}" "$status" || failed=1
  unset "running[$ended]"
done
exit "$failed"
