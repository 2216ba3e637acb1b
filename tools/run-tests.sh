#!/usr/bin/env bash
# Installs what is missing, builds everything (debug) and runs the whole suite through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset debug
cmake --build --preset debug
ctest --preset debug "$@"
