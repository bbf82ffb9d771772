#!/usr/bin/env bash
# Shows zolvo at work on examples/crontab instead of your own crontab: a
# stand-in crontab command, first in PATH, prints the example file.
#
#   examples/run.sh [ZOLVO]   ZOLVO: the binary, build/zolvo by default
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
zolvo=${1:-$here/../build/zolvo}
if [ ! -x "$zolvo" ]; then
  echo "$0: no zolvo at $zolvo; build it first with: bash scripts/run.sh -h" >&2
  exit 1
fi
bin=$(mktemp -d "${TMPDIR:-/tmp}/zolvo-example.XXXXXX")
trap 'rm -rf "$bin"' EXIT
printf '#!/bin/sh\nexec cat %q\n' "$here/crontab" >"$bin/crontab"
chmod +x "$bin/crontab"
export PATH="$bin:$PATH"

for call in "-ra" "-r 4 1" "-l 3" "-a"; do
  echo "\$ zolvo $call"
  # shellcheck disable=SC2086 # the call is split into its arguments
  "$zolvo" $call
done
