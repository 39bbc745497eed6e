#!/usr/bin/env bash
# Builds the game (release build) and starts it in a window. Extra arguments go to gapcar.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target gapcar
exec ./build/release/app/gapcar "$@"
