#!/usr/bin/env bash
# Installs the dependencies, builds and runs every test.
#   scripts/test.sh            the normal build (build/)
#   scripts/test.sh sanitize   under AddressSanitizer and UndefinedBehaviorSanitizer (build-sanitize/)
#   scripts/test.sh tsan       the render, picture and thread tests under ThreadSanitizer, built
#                              on the engine alone (build-tsan/); any report fails its test
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
bash scripts/install-deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --parallel "$(nproc)"
ctest --preset "$preset" --parallel "$(nproc)"
