#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, and any named as
# arguments, if one is missing.
set -euo pipefail
packages=(cmake make g++ pkg-config libutf8proc-dev libgtest-dev unicode-data procps python3 "$@")
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
fi
