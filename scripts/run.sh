#!/usr/bin/env bash
# Builds zolvo (Release) and runs it with the given arguments.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh" >&2
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release >&2
cmake --build "$root/build" --target zolvo -j"$(nproc)" >&2
exec "$root/build/zolvo" "$@"
