#!/usr/bin/env bash
# Installs every package the build, the programs and the tests need (Debian 12).
set -euo pipefail
SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO=sudo; fi
export DEBIAN_FRONTEND=noninteractive
packages=(
  build-essential cmake ninja-build pkg-config git python3 lld-16 valgrind
  libgtest-dev libgmock-dev
  libboost-filesystem-dev libboost-regex-dev libboost-program-options-dev
  libboost-thread-dev libboost-iostreams-dev libboost-dev
  libsqlite3-dev sqlite3 uuid-dev nlohmann-json3-dev
  libmimalloc-dev
  libcairo2-dev libpixman-1-dev libpango1.0-dev libgdk-pixbuf-2.0-dev libpng-dev
  liblitehtml-dev libgumbo-dev
  libxml2-dev libxslt1-dev libxml2-utils xsltproc
  fonts-liberation fonts-dejavu-core fonts-wine fontconfig
  pngcheck imagemagick strace
  libgtk-3-dev xvfb xdotool x11-utils
  libicu-dev python3-icu
  bmagic
  perl
  chromium
  nodejs php-cli
  default-jdk-headless libtomcat10-java
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
# The browser tests drive Chromium through a library from npm.
bash "$(dirname "$0")/../tests/browser/install.sh"
