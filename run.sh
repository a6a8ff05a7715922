#!/usr/bin/env bash
# Builds the program and its converter, pelmora-convert (installing what
# building and running need, and only that), and runs the program in a
# window. Arguments go to the program: a picture to open, or options such as
# --scale 3.
#
# The program saves into its working folder (pictures, UNDO.DAT), so it is
# never started inside the source tree: with a picture named, in that
# picture's folder; started from elsewhere, in the folder it was started
# from; started from the source tree, in $PELMORA_PICTURES, which is
# ~/Pictures/Pelmora unless set.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
"$root/tools/install-deps.sh" run
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DPELMORA_TESTS=OFF -DPELMORA_BENCH=OFF >/dev/null
cmake --build "$root/build/release" -j"$(nproc)" --target pelmora pelmora-convert

args=()
folder=""
value=""  # the option whose value comes next
for arg in "$@"; do
  if [ -n "$value" ]; then
    # A file that an option names is found from where run.sh was started.
    if [ "$value" != number ] && [ "$arg" != "-" ] && [ "${arg#/}" = "$arg" ]; then arg="$PWD/$arg"; fi
    value=""
  else
    case "$arg" in
      --scale | --renderer) value=number ;;
      --record | --script | --settings) value=file ;;
      --*) ;;
      *)
        # The picture: opened in its own folder, under its own name.
        if [ -z "$folder" ] && [ -f "$arg" ]; then
          folder="$(cd "$(dirname "$arg")" && pwd)"
          arg="$(basename "$arg")"
        fi
        ;;
    esac
  fi
  args+=("$arg")
done
if [ -z "$folder" ]; then
  case "$PWD/" in
    "$root"/*) folder="${PELMORA_PICTURES:-$HOME/Pictures/Pelmora}" ;;
    *) folder="$PWD" ;;
  esac
fi
mkdir -p "$folder"
cd "$folder"
echo "pelmora: working folder $folder" >&2
exec "$root/build/release/pelmora" "${args[@]+"${args[@]}"}"
