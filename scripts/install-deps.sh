#!/bin/sh
# Installs the Debian packages that building, running and testing need.
# Only what is missing is installed; safe to run again.
set -eu
PKGS="cmake make g++ pkg-config libgtest-dev libbenchmark-dev libsdl2-dev libsdl2-mixer-dev libcairo2-dev \
libpango1.0-dev libpixman-1-dev zlib1g-dev nlohmann-json3-dev fonts-liberation2 fontconfig clang"
missing=""
for p in $PKGS; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "installing:$missing"
$SUDO apt-get update -qq >/dev/null
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null
