#!/bin/bash
# ./run.sh in a fresh clone builds the converter, pelmora-convert, beside the
# program, so that README's converter commands (build/release/pelmora-convert)
# work after the first ./run.sh. run.sh runs in a copy of the source tree's
# scripts, with a stand-in cmake on PATH that notes what it is asked and
# makes each target it is asked to build as a small program, and a
# stand-in tools/install-deps.sh that installs nothing; the program run.sh
# starts at its end is then the stand-in, which says that it ran.
#
# Usage: run_sh_test.sh SOURCE_DIR
set -u

if [ $# -ne 1 ]; then
  echo "usage: $0 SOURCE_DIR" >&2
  exit 2
fi
SOURCE=$(realpath "$1")
WORK=$(mktemp -d /tmp/pelmora-run-sh-test.XXXXXX)
trap 'rm -rf "$WORK"' EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "--- what cmake was asked:" >&2
  cat "$WORK/cmake.log" >&2 2>/dev/null
  echo "--- run.sh's output:" >&2
  cat "$WORK/out.txt" "$WORK/err.txt" >&2 2>/dev/null
  exit 1
}

mkdir -p "$WORK/clone/tools" "$WORK/bin" "$WORK/elsewhere"
cp "$SOURCE/run.sh" "$WORK/clone/run.sh"
printf '#!/bin/sh\nexit 0\n' >"$WORK/clone/tools/install-deps.sh"
chmod +x "$WORK/clone/run.sh" "$WORK/clone/tools/install-deps.sh"

cat >"$WORK/bin/cmake" <<'STUB'
#!/bin/bash
echo "$*" >>"$CMAKE_LOG"
[ "$1" = --build ] || exit 0
build=$2
shift 2
targets=()
while [ $# -gt 0 ]; do
  if [ "$1" = --target ]; then
    shift
    while [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; do
      targets+=("$1")
      shift
    done
  else
    shift
  fi
done
mkdir -p "$build"
for target in "${targets[@]}"; do
  printf '#!/bin/sh\necho "%s ran"\n' "$target" >"$build/$target"
  chmod +x "$build/$target"
done
STUB
chmod +x "$WORK/bin/cmake"

(cd "$WORK/elsewhere" && CMAKE_LOG="$WORK/cmake.log" PATH="$WORK/bin:$PATH" "$WORK/clone/run.sh" \
  >"$WORK/out.txt" 2>"$WORK/err.txt")
rc=$?
[ "$rc" -eq 0 ] || fail "run.sh ended with $rc"
grep -q -- "-S $WORK/clone -B $WORK/clone/build/release" "$WORK/cmake.log" || fail "run.sh configured no build/release"
[ -x "$WORK/clone/build/release/pelmora" ] || fail "run.sh built no build/release/pelmora"
[ -x "$WORK/clone/build/release/pelmora-convert" ] ||
  fail "run.sh built no build/release/pelmora-convert: README's converter commands would not run"
grep -qx "pelmora ran" "$WORK/out.txt" || fail "run.sh did not start the program it built"
echo "run.sh: the program and the converter are built"
