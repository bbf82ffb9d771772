#!/usr/bin/env bash
# Installs the Debian packages that are missing for building zolvo, and more
# by request:
#
#   deps.sh [--caller NAME] [--test] [--man] [PACKAGE...]
#
# --test adds what the tests need, --man what renders and checks the manual
# page; any further names are installed as well. As root the packages are
# installed with apt-get, otherwise through sudo if it needs no password;
# failing that, it says in one line what to install and how, and exits with
# status 1. Its messages begin with NAME, the command the user ran (callers
# pass their own $0), or else with deps.sh's own.
set -euo pipefail

build_packages=(cmake make g++ pkg-config libutf8proc-dev)
test_packages=(libgtest-dev unicode-data procps)
man_packages=(man-db groff-base mandoc)

usage="usage: $0 [--caller NAME] [--test] [--man] [PACKAGE...]"
caller=$0
packages=("${build_packages[@]}")
while [ $# -gt 0 ]; do
  case "$1" in
  --caller)
    if [ $# -lt 2 ]; then
      echo "$usage" >&2
      exit 2
    fi
    caller=$2
    shift
    ;;
  --test) packages+=("${test_packages[@]}") ;;
  --man) packages+=("${man_packages[@]}") ;;
  -*)
    echo "$usage" >&2
    exit 2
    ;;
  *) packages+=("$1") ;;
  esac
  shift
done

# Without dpkg there is no telling what is installed: name the packages and
# let the build find out.
if ! command -v dpkg-query >/dev/null; then
  echo "$caller: not a Debian system; make sure these (Debian names) are installed: ${packages[*]}" >&2
  exit 0
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
[ ${#missing[@]} -gt 0 ] || exit 0

if ! command -v apt-get >/dev/null; then
  echo "$caller: missing packages: ${missing[*]}; there is no apt-get here, so install them with this system's package manager" >&2
  exit 1
fi

install=(apt-get install -y --no-install-recommends "${missing[@]}")
if [ "$(id -u)" -eq 0 ]; then
  as_root=(env DEBIAN_FRONTEND=noninteractive)
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
  as_root=(sudo -n env DEBIAN_FRONTEND=noninteractive)
else
  how="as root with: apt-get install ${missing[*]}"
  command -v sudo >/dev/null && how="with: sudo apt-get install ${missing[*]}"
  echo "$caller: missing packages: ${missing[*]}; install them $how" >&2
  exit 1
fi
"${as_root[@]}" apt-get update
"${as_root[@]}" "${install[@]}"
