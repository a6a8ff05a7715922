#!/usr/bin/env bash
# Builds the program (installing what building and running need, and only
# that) and runs it in a window. Arguments go to the program: a picture to
# open, or options such as --scale 3.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
"$root/tools/install-deps.sh" run
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DPELMORA_TESTS=OFF -DPELMORA_BENCH=OFF >/dev/null
cmake --build "$root/build/release" -j"$(nproc)" --target pelmora
exec "$root/build/release/pelmora" "$@"
