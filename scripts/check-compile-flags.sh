#!/usr/bin/env bash
# Fails unless every compile command of the project's own sources in BUILD
# carries the hardening flags: stack protector, stack clash protection,
# control-flow protection (x86-64) and, in an optimised build without the
# sanitizers, _FORTIFY_SOURCE undefined and then set to 2, so that a level
# from CXXFLAGS or the compiler neither wins nor clashes. Elsewhere it must
# be left undefined. BUILD must be configured with
# -DCMAKE_EXPORT_COMPILE_COMMANDS=ON.
#   scripts/check-compile-flags.sh BUILD
set -euo pipefail
if [ $# -ne 1 ] || [ ! -f "$1/CMakeCache.txt" ]; then
  echo "usage: $0 BUILD (a configured build folder)" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
if [ ! -f "$build/compile_commands.json" ]; then
  echo "$0: no compile_commands.json in $1: configure it with -DCMAKE_EXPORT_COMPILE_COMMANDS=ON" >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh" --caller "$0" python3 >&2
cache() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
machine=$("$(cache CMAKE_CXX_COMPILER)" -dumpmachine)

python3 - "$build" "$(cache CMAKE_HOME_DIRECTORY)" "$(cache CMAKE_BUILD_TYPE)" "$(cache ZOLVO_SANITIZE)" \
  "$machine" <<'EOF'
import json
import os
import shlex
import sys

build, source, build_type, sanitize, machine = sys.argv[1:]
build, source = os.path.realpath(build), os.path.realpath(source)
required = ["-fstack-protector-strong", "-fstack-clash-protection"]
if machine.startswith("x86_64-"):
    required.append("-fcf-protection")
fortified = build_type in ("Release", "RelWithDebInfo", "MinSizeRel") and sanitize.upper() not in (
    "ON", "1", "YES", "TRUE", "Y")

with open(os.path.join(build, "compile_commands.json")) as file:
    entries = json.load(file)
failed = 0
checked = 0
for entry in entries:
    path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    if not path.startswith(source + os.sep) or path.startswith(build + os.sep):
        continue
    checked += 1
    words = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    joined = []
    for word in words:  # "-D NAME" as well as "-DNAME"
        if joined and joined[-1] in ("-D", "-U"):
            joined[-1] += word
        else:
            joined.append(word)
    problems = [f"no {flag}" for flag in required if flag not in joined]
    levels = [word for word in joined if word.startswith(("-D_FORTIFY_SOURCE", "-U_FORTIFY_SOURCE"))]
    if fortified and levels[-2:] != ["-U_FORTIFY_SOURCE", "-D_FORTIFY_SOURCE=2"]:
        problems.append(f"_FORTIFY_SOURCE not undefined and set to 2 at the end: {' '.join(levels) or 'absent'}")
    if not fortified and (not levels or levels[-1] != "-U_FORTIFY_SOURCE"):
        problems.append(f"_FORTIFY_SOURCE not left undefined: {' '.join(levels) or 'no -U_FORTIFY_SOURCE'}")
    if problems:
        failed += 1
        print(f"{os.path.relpath(path, source)}: {'; '.join(problems)}", file=sys.stderr)

if checked == 0:
    sys.exit(f"no compile command of a file under {source} in {build}")
expected = required + (["-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2"] if fortified else ["_FORTIFY_SOURCE undefined"])
if failed:
    sys.exit(f"{failed} of {checked} compile commands lack some of: {', '.join(expected)}")
print(f"ok: all {checked} compile commands have {', '.join(expected)}")
EOF
