#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
# Test by test first, then each test program whole in one process (kept apart so that a
# program never runs beside its own single tests).
ctest --test-dir build --output-on-failure --parallel "$(nproc)" --timeout 600 --label-exclude whole
ctest --test-dir build --output-on-failure --parallel "$(nproc)" --timeout 1200 --label-regex whole
