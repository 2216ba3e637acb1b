#!/usr/bin/env bash
# The tests' from-scratch solve: every level searched with --max-runs 60 and
# the given number of workers, its table printed and written to
# DIR/table-JOBS.txt without the seconds column, the one column that may
# differ between two runs (the search itself never looks at the time).
# Exit 0 only when every level is won with three stars.
#   solve-table.sh SOLVER JOBS|default DIR
set -euo pipefail
solver=$1 jobs=$2 dir=$3
mkdir -p "$dir"
args=(solve --fresh --max-runs 60 --out "$dir/solutions-$jobs.json")
[ "$jobs" = default ] || args+=(--jobs "$jobs")
status=0
"$solver" "${args[@]}" > "$dir/run-$jobs.txt" || status=$?
cat "$dir/run-$jobs.txt"
awk '{ $5 = ""; print }' "$dir/run-$jobs.txt" > "$dir/table-$jobs.txt"
exit "$status"
