#!/usr/bin/env bash
# The main job: a sample database made with the rivov tool in a temporary data
# directory, filled with a few design notes and listed.
set -euo pipefail
bin="$(cd "${1:-build/bin}" && pwd)"
export RIVOV_DATA="$(mktemp -d)"
trap 'rm -rf "$RIVOV_DATA"' EXIT
rivov() { "$bin/rivov" "$@"; }

rivov create sample.nsf "Sample Design"
form=$(rivov add sample.nsf form "Main Form|main")
rivov set sample.nsf "$form" '$Fields' "Subject"
rivov add sample.nsf view "All Documents" >/dev/null
rivov add sample.nsf agent "Nightly Cleanup" >/dev/null
rivov add sample.nsf form "Header" "U" >/dev/null
rivov list sample.nsf
echo
echo "Items of the form (note $form):"
rivov dump sample.nsf "$form"
