#!/usr/bin/env bash
# Builds zolvo (Release, without the tests) and runs it with the given arguments.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh" --caller "$0" >&2
# Set explicitly, so that a build folder configured otherwise before is put right.
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DZOLVO_WERROR=OFF \
  -DZOLVO_SANITIZE=OFF >&2
cmake --build "$root/build" --target zolvo -j"$(nproc)" >&2
if ! command -v crontab >/dev/null; then
  echo "$0: no crontab command in PATH (Debian package cron), so zolvo sees an empty crontab" >&2
fi
exec "$root/build/zolvo" "$@"
