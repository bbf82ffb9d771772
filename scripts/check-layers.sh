#!/usr/bin/env bash
# The layers point one way: src/app uses src/crontab, which uses src/shell.
# Fails, naming the lines, when an include points back up.
set -euo pipefail
cd "$(dirname "$0")/.."
back=$(grep -rnE '#include +"(app|crontab)/' src/shell || true)
back+=$(grep -rnE '#include +"app/' src/crontab || true)
if [ -n "$back" ]; then
    printf 'includes that point back up a layer:\n%s\n' "$back" >&2
    exit 1
fi
echo "layers: every include points down"
