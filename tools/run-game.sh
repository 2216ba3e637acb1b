#!/usr/bin/env bash
# Installs what is missing, builds the game (release) and starts it.
# Extra arguments go to the game, e.g. --headless --frames 120 or --verbose.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset release
cmake --build --preset release --target brimtide
exec ./build/release/app/brimtide "$@"
