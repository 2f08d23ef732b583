# Sourced by the scripts: `step WHAT LOG COMMAND...` prints WHAT, runs COMMAND with its
# output appended to LOG, and says "done" with the time taken; on failure it shows the end
# of LOG, names it and stops the script.
step() {
  local what="$1" log="$2"
  shift 2
  local started=$SECONDS
  printf '%s... ' "$what"
  if "$@" >>"$log" 2>&1; then
    echo "done ($((SECONDS - started)) s)"
  else
    echo "failed"
    tail -n 30 "$log" >&2
    echo "The whole output is in $log." >&2
    exit 1
  fi
}
