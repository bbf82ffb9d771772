#!/usr/bin/env bash
# Builds everything with warnings as errors and runs the tests, in a build
# folder of its own so that the setting stays out of the run command's build.
# --sanitize: the same under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-test"
flags=(-DCMAKE_BUILD_TYPE=Release -DZOLVO_WERROR=ON)
if [ "${1:-}" = "--sanitize" ]; then
  build="$root/build-sanitize"
  flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOLVO_WERROR=ON -DZOLVO_SANITIZE=ON)
fi
bash "$root/scripts/deps.sh" --caller "$0" --test
cmake -S "$root" -B "$build" -DBUILD_TESTING=ON "${flags[@]}"
cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
