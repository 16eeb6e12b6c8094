#!/usr/bin/env bash
# Installs the browser driver library of the browser tests (node_modules here,
# not in git). Run by scripts/install-deps.sh; does nothing when it is current.
set -euo pipefail
cd "$(dirname "$0")"
# The machine's Node.js normally brings npm; Debian's own nodejs does not.
if ! command -v npm >/dev/null; then
  SUDO=""; [ "$(id -u)" != 0 ] && SUDO=sudo
  $SUDO apt-get install -y --no-install-recommends npm
fi
if [ -f node_modules/.package-lock.json ] && cmp -s package-lock.json node_modules/.lock-installed; then
  exit 0
fi
npm ci --no-audit --no-fund --loglevel=error
cp package-lock.json node_modules/.lock-installed
