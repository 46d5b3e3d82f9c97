#!/bin/sh
# Installs the Debian packages that building, running and testing need, and
# the web page's npm packages (web/package-lock.json). Only what is missing
# is installed; safe to run again.
set -eu
cd "$(dirname "$0")/.."
PKGS="cmake make g++ pkg-config libgtest-dev libbenchmark-dev libsdl2-dev libsdl2-mixer-dev libcairo2-dev \
libpango1.0-dev libpixman-1-dev zlib1g-dev nlohmann-json3-dev fonts-liberation2 fontconfig clang emscripten chromium"
# A Node.js from elsewhere brings its own npm, which Debian's npm would fight.
command -v node >/dev/null 2>&1 || PKGS="$PKGS nodejs"
command -v npm >/dev/null 2>&1 || PKGS="$PKGS npm"
missing=""
for p in $PKGS; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
if [ -n "$missing" ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "installing:$missing"
  $SUDO apt-get update -qq >/dev/null
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null
fi
# The inflater the page vendors and the browser tests' driver, as locked.
if [ ! -f web/node_modules/.package-lock.json ] || [ web/package-lock.json -nt web/node_modules/.package-lock.json ]; then
  (cd web && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
fi
