#!/usr/bin/env bash
# The tests' difficulty table: a cheap measure (few pours, few runs) of the
# given levels with the given number of workers, written to
# DIR/difficulty-JOBS.txt. The table holds no times, so two runs with any
# workers must print the same text.
#   difficulty-table.sh SOLVER JOBS|default DIR KEY...
set -euo pipefail
solver=$1 jobs=$2 dir=$3
shift 3
mkdir -p "$dir"
args=(difficulty "$@" --tries 10 --max-runs 10)
[ "$jobs" = default ] || args+=(--jobs "$jobs")
status=0
"$solver" "${args[@]}" > "$dir/difficulty-$jobs.txt" || status=$?
cat "$dir/difficulty-$jobs.txt"
# Every level asked for has a measured row.
for key in "$@"; do
  grep -Eq "^$key +[0-9-]+ +[0-9-]+ +[0-9]+ +[0-9.]+%" "$dir/difficulty-$jobs.txt" || { echo "no row for $key"; status=1; }
done
grep -q '^chapter ' "$dir/difficulty-$jobs.txt" || { echo "no chapter summary"; status=1; }
exit "$status"
