#!/usr/bin/env bash
# Configures and builds the suite into ./build (Ninja, tests and benchmarks included),
# through the compiler cache when one is installed. With target names as arguments only
# those are built (the main job builds `deliverables`); the same build folder serves both,
# so nothing is compiled twice. One line per step; the tools' output goes to log files in
# the build folder, named on screen.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/steps.sh
mkdir -p build

: >build/configure.log
: >build/build.log
step "Configuring (log: build/configure.log)" build/configure.log \
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
jobs="$(nproc)"
targets=()
[ $# -gt 0 ] && targets=(--target "$@")
step "Building ${*:-everything} with $jobs jobs (log: build/build.log)" build/build.log \
  cmake --build build --parallel "$jobs" "${targets[@]}"
