#!/usr/bin/env bash
# Installs the dependencies, builds the game and starts it in a window.
# Extra arguments go to the game (for example --headless --frames 120).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --parallel "$(nproc)"
exec ./build/app/nocterra "$@"
