#!/usr/bin/env bash
# Installs what is needed, builds and runs every test; then runs the unit tests once more
# under AddressSanitizer and UndefinedBehaviorSanitizer. Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build
(cd build && ctest --output-on-failure -j "$(nproc)")
bash scripts/build.sh build-asan -DLINTARO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
suppressions="$PWD/scripts/lsan.supp"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
   LSAN_OPTIONS=suppressions="$suppressions" \
   ctest --output-on-failure -j "$(nproc)" -L unit)
