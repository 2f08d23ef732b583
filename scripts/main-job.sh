#!/usr/bin/env bash
# The main job: a sample design database made with the rivov tool, filled with a form,
# a view, an agent and a subform, then listed. The sample stays in a data directory under
# the build folder (made afresh on every run) so it can be opened afterwards.
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
tool="$build/bin/rivov"
export RIVOV_DATA="$build/sample"
rm -rf "$RIVOV_DATA"
mkdir -p "$RIVOV_DATA"
rivov() { "$tool" "$@"; }

echo "Main job: a sample design database made with the rivov tool."
echo "Data directory: $RIVOV_DATA"
rivov create sample.nsf "Sample Design" >/dev/null
form=$(rivov add sample.nsf form "Main Form|main")
rivov set sample.nsf "$form" '$Fields' "Subject"
view=$(rivov add sample.nsf view "All Documents")
agent=$(rivov add sample.nsf agent "Nightly Cleanup")
subform=$(rivov add sample.nsf subform "Header")
echo "Created sample.nsf (\"Sample Design\") and added the form $form, the view $view,"
echo "the agent $agent and the subform $subform."
echo
echo "The notes of sample.nsf:"
rivov list sample.nsf
echo
echo "The items of the form $form:"
rivov dump sample.nsf "$form"
echo
echo "The sample stays in $RIVOV_DATA/sample.nsf. To list it again:"
printf '  RIVOV_DATA=%q %q list sample.nsf\n' "$RIVOV_DATA" "$tool"
