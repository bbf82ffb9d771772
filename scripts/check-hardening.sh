#!/usr/bin/env bash
# Fails unless BINARY was built hardened: a position-independent executable,
# read-only relocations bound at start, stack protector and fortified calls.
# It also reports, without failing, what the ELF shows of control-flow
# protection and stack clash protection; the compile commands show the flags
# themselves (scripts/check-compile-flags.sh).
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

# -fcf-protection: the linker marks the binary IBT and SHSTK only when every
# object linked in carries the mark, the C library's start files included
# (Debian 12's do not); the code compiled with it starts its functions with
# endbr64, main among them while the symbols are there.
if grep -qE '^ *Machine: .*X86-64' <<<"$header"; then
  if readelf -nW "$binary" | grep -qE 'x86 feature: .*IBT.*SHSTK'; then
    echo "seen: control-flow protection (IBT and SHSTK in the GNU property note)"
  elif objdump -d --no-show-raw-insn --disassemble=main "$binary" 2>/dev/null |
    grep -A1 '<main>:' | grep -qw endbr64; then
    echo "seen: control-flow protection in the code (endbr64 at main), not in the GNU property note:" \
      "some object linked in lacks it"
  else
    echo "not seen: control-flow protection (no IBT/SHSTK note, no endbr64 at main)"
  fi
else
  echo "not checked: control-flow protection (-fcf-protection is x86 only)"
fi
# -fstack-clash-protection probes only frames larger than a page and leaves no
# mark of its own.
echo "not visible in the ELF: stack clash protection (see the compile commands)"
exit $failed
