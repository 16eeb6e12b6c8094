#!/usr/bin/env bash
# Installs what is needed, builds the programs into build/bin, fills the
# user's skin database with the starter skins on the first run, and runs the
# main job: the editor generates the example project's menu into ./out in
# batch mode.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build
bash scripts/starter-skins.sh build/bin
bash scripts/main-job.sh build/bin build/run out
