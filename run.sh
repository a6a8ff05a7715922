#!/usr/bin/env bash
# Builds the program (installing what is missing) and runs it in a window.
# Arguments go to the program: a picture to open, or options such as --scale 3.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
"$root/tools/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build/release" -j"$(nproc)" --target pelmora
exec "$root/build/release/pelmora" "$@"
