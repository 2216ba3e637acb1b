#!/usr/bin/env bash
# Installs what is missing, builds everything (debug) and runs the whole suite
# through CTest. The release game is built as well, so the game command stays
# true: optimised builds warn about things debug builds do not.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset debug
cmake --build --preset debug
cmake --preset release
cmake --build --preset release --target brimtide
ctest --preset debug "$@"
