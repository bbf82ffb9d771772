#!/usr/bin/env bash
# Installs zolvo into a temporary prefix and checks what was installed: the
# binary prints its usage text, the manual page renders without a warning
# from man or from mandoc's lint, and the example script prints what the
# README shows.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-install"
bash "$root/scripts/deps.sh" --caller "$0" --man
prefix=$(mktemp -d "${TMPDIR:-/tmp}/zolvo-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build "$build" -j"$(nproc)"
cmake --install "$build" --prefix "$prefix"

# Where GNUInstallDirs puts them for this prefix.
binary="$prefix/bin/zolvo"
page="$prefix/share/man/man1/zolvo.1"
for file in "$binary" "$page"; do
  if [ ! -f "$file" ]; then
    echo "check-install.sh: the install did not put ${file#"$prefix"/} into the prefix" >&2
    exit 1
  fi
done

# An empty crontab, whatever this machine has.
mkdir "$prefix/stand-in"
printf '#!/bin/sh\n' >"$prefix/stand-in/crontab"
chmod +x "$prefix/stand-in/crontab"
status=0
PATH="$prefix/stand-in:$PATH" "$binary" -h </dev/null >"$prefix/usage.out" || status=$?
if [ "$status" -ne 0 ] || ! cmp "$prefix/usage.out" "$root/tests/fixtures/usage.txt"; then
  echo "check-install.sh: the installed zolvo -h ended with status $status or printed another text" >&2
  exit 1
fi

if ! MANWIDTH=80 man --warnings -l "$page" >"$prefix/page.out" 2>"$prefix/page.err" ||
  [ -s "$prefix/page.err" ] || ! grep -q 'EXIT STATUS' "$prefix/page.out"; then
  echo "check-install.sh: the installed manual page does not render cleanly:" >&2
  cat "$prefix/page.err" >&2
  exit 1
fi
# groff passes over what mandoc's stricter lint calls a mistake.
if ! mandoc -T lint -W warning "$page" >"$prefix/lint.out" 2>&1 || [ -s "$prefix/lint.out" ]; then
  echo "check-install.sh: mandoc finds faults in the installed manual page:" >&2
  cat "$prefix/lint.out" >&2
  exit 1
fi
# The README's copy of the example's output: the fenced block of its Example section.
awk '/^## / { section = $0 } section == "## Example" && /^```/ { inside = !inside; next } inside' \
  "$root/README.md" >"$prefix/example.readme"
bash "$root/examples/run.sh" "$binary" >"$prefix/example.out" 2>&1
if ! diff -u "$prefix/example.readme" "$prefix/example.out" >&2; then
  echo "check-install.sh: examples/run.sh no longer prints what the README shows (diff above)" >&2
  exit 1
fi
echo "check-install.sh: $binary, $page and the README's example agree"
