#!/usr/bin/env bash
# Installs what is needed, builds the programs the main job needs into build/bin
# (the test programs are left to scripts/test.sh), fills the user's skin
# database with the starter skins on the first run, and runs the main job: the
# editor generates the example project's menu into ./out in batch mode.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja
cmake --build build -j "$(nproc)" --target Orvanex
bash scripts/starter-skins.sh build/bin
bash scripts/main-job.sh build/bin build/run out
