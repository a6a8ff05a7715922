#!/usr/bin/env bash
# What the soak reaches: builds the program with gcc's line coverage (in
# build/cov, kept between runs), makes the soak's folder and script for a
# seed (pelmora_soak --prepare), runs the program on it by hand (its state
# lines left out, as no runner reads their pipes) and prints the lines
# executed of the files it names (by default those of the palette editor,
# the Options, the help window, PNG pictures and Print, dropped files and
# the settings file), then the lines of them never executed.
#
#   tools/soak-reach.sh [--passes N] [--seed S] [--soak PATH] [FILE.cpp ...]
#
# --soak names another pelmora_soak (one built from an older tree, say) to
# compare its reach; it is given this build's program and data.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
passes=100000 seed=7 soak=""
files=()
while [ $# -gt 0 ]; do
  case "$1" in
    --passes) passes="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    --soak) soak="$2"; shift 2 ;;
    *) files+=("$1"); shift ;;
  esac
done
[ ${#files[@]} -gt 0 ] || files=(ui/paleditor.cpp shell/paleditor_cmd.cpp ui/options.cpp shell/options.cpp
  ui/help.cpp shell/png_files.cpp formats/png.cpp formats/png_file.cpp formats/settings.cpp
  platform/settings_place.cpp shell/files.cpp filedialog/dialog.cpp)
build="$root/build/cov"
jobs="${JOBS:-4}"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DPELMORA_TESTS=OFF -DPELMORA_BENCH=OFF \
  -DCMAKE_CXX_FLAGS=--coverage -DCMAKE_EXE_LINKER_FLAGS=--coverage >/dev/null
cmake --build "$build" -j"$jobs" --target pelmora pelmora_data >/dev/null
if [ -z "$soak" ]; then
  cmake -S "$root" -B "$root/build/dev" >/dev/null
  cmake --build "$root/build/dev" -j"$jobs" --target pelmora_soak >/dev/null
  soak="$root/build/dev/tests/pelmora_soak"
fi
work="$(mktemp -d "${TMPDIR:-/tmp}/pelmora-reach-XXXXXX")"
trap 'chmod -R u+rwx "$work" 2>/dev/null; [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
find "$build" -name '*.gcda' -delete
"$soak" --passes "$passes" --seed "$seed" --prepare --work "$work" --program "$build/pelmora" \
  --data "$build/data" >"$work/prepared.txt"
run="$(sed -n 's/.* made in \([^;]*\);.*/\1/p' "$work/prepared.txt")"
grep -v '^state ' "$run/soak.script" >"$run/plain.script"
settings=()
[ -d "$run/c/CONFIG" ] && settings=(--settings CONFIG/settings)
mkdir -p "$run/home"
(cd "$run/c" && PELMORA_DRIVE_C="$PWD" PELMORA_DRIVE_D="$PWD/DRIVED" PELMORA_DATA="$build/data" HOME="$run/home" \
  PELMORA_CACHE="$PWD/.cache" \
  XDG_CONFIG_HOME="$run/home" "$build/pelmora" "${settings[@]}" --script "$run/plain.script" >/dev/null 2>"$run/err.txt") ||
  { echo "soak-reach: the run failed: $(head -c 500 "$run/err.txt")" >&2; exit 1; }
echo "soak-reach: seed $seed, $passes passes, $(grep -c . "$run/plain.script") script lines"
mkdir -p "$work/gcov"
for f in "${files[@]}"; do
  object="$build/CMakeFiles/pelmora_core.dir/$f.gcda"
  [ -f "$object" ] || { echo "$f: not run at all"; continue; }
  # Each source's lines in a file named by its whole path (-p), so that
  # shell/options.cpp and ui/options.cpp keep theirs apart.
  (cd "$work/gcov" && gcov -p -o "$object" "$root/$f" >"$work/gcov.txt" 2>/dev/null) || true
  awk -v f="$root/$f" '$0 == "File '"'"'" f "'"'"'" {take = 1; next} take && /Lines executed/ {print $0; take = 0}' \
    "$work/gcov.txt" | sed "s|^|$f: |"
done
for f in "${files[@]}"; do
  g="$work/gcov/$(echo "$root/$f" | tr / '#').gcov"
  [ -f "$g" ] || continue
  lines="$(grep -E '^ +#####:' "$g" | sed -E 's/^ +#####: +([0-9]+):.*/\1/' | tr '\n' ' ' || true)"
  if [ -n "$lines" ]; then echo "$f never ran lines: $lines"; fi
done
exit 0
