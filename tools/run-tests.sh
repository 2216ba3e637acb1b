#!/usr/bin/env bash
# Installs what is missing, builds everything once and runs the whole suite
# through CTest. One build serves the tests and the game check: the "check"
# preset is optimised (-O2, as optimised builds warn about things debug builds
# do not) with assertions on (no NDEBUG), and app.headless_frames runs the game
# binary from it. Build and test jobs follow the cores this process may use
# (nproc honours the CPU affinity, e.g. under taskset).
# Extra arguments go to ctest, e.g. -R levels or -E solver_finds.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
started=$SECONDS
stage() { echo "brimtide: $* ($((SECONDS - started)) s)"; }
trap 'status=$?; [ $status -eq 0 ] || stage "failed with status $status"' EXIT

stage "installing what is missing"
bash tools/install-deps.sh
stage "configuring (preset check)"
cmake --preset check >/dev/null
stage "building with $jobs jobs"
cmake --build --preset check -j "$jobs"
stage "testing with $jobs jobs"
ctest --preset check -j "$jobs" "$@"
stage "all tests passed"
