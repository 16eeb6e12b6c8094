#!/usr/bin/env bash
# Installs what is needed, builds the programs into build/bin and runs the main job.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build
echo "Built into build/bin. The editor's batch mode does not exist yet, so there is no job to run."
