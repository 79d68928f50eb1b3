#!/usr/bin/env bash
# Installs the dependencies, builds the game (only the game and what it needs: not the tests or
# the benchmarks) and starts it in a window. Extra arguments go to the game (for example
# --headless --frames 120). The game runs in the caller's folder, so relative paths among them
# (--screenshot shot.png, --data-dir DIR) are taken from there.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
bash "$repo/scripts/install-deps.sh"
(
  cd "$repo"
  cmake --preset default >/dev/null
  cmake --build --preset default --target nocterra --parallel "$(nproc)"
)
exec "$repo/build/app/nocterra" "$@"
