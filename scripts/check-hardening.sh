#!/usr/bin/env bash
# Fails unless BINARY was built hardened: a position-independent executable,
# read-only relocations bound at start, stack protector and fortified calls.
#   scripts/check-hardening.sh BINARY
set -euo pipefail
if [ $# -ne 1 ] || [ ! -f "$1" ]; then
  echo "usage: $0 BINARY" >&2
  exit 2
fi
binary=$1
header=$(readelf -hW "$binary")
dynamic=$(readelf -dW "$binary")
segments=$(readelf -lW "$binary")
symbols=$(readelf --dyn-syms -W "$binary")
failed=0
check() { # WHAT COMMAND...
  local what=$1
  shift
  if "$@"; then
    echo "ok: $what"
  else
    echo "missing: $what" >&2
    failed=1
  fi
}
check "ELF type DYN" grep -qE '^ *Type: +DYN ' <<<"$header"
check "PIE flag" grep -qE '\(FLAGS_1\).*\bPIE\b' <<<"$dynamic"
check "GNU_RELRO segment" grep -qE '^ *GNU_RELRO ' <<<"$segments"
check "binding at start (BIND_NOW or NOW)" grep -qE '\(BIND_NOW\)|\(FLAGS\).*\bBIND_NOW\b|\(FLAGS_1\).*\bNOW\b' <<<"$dynamic"
check "stack protector (__stack_chk_fail)" grep -qE ' __stack_chk_fail(@|$)' <<<"$symbols"
check "fortified calls (__*_chk)" grep -qE ' __[a-z_]+_chk(@|$)' <<<"$symbols"
exit $failed
