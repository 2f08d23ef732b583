#!/usr/bin/env bash
# Installs what is missing, builds, and runs the suite's main job.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh deliverables
exec scripts/main-job.sh build
