#!/usr/bin/env bash
# The main job: a sample database made with the rivov tool, filled with design notes and listed.
set -euo pipefail
bin="${1:-build/bin}"
echo "The rivov tool is not built yet."
