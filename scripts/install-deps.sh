#!/usr/bin/env bash
# Installs every build, test and run dependency from Debian's packages.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  clang libclang-rt-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
  libopenal-dev libsndfile1-dev libsqlite3-dev libicu-dev libfontconfig-dev libharfbuzz-dev
  libglib2.0-dev uuid-dev zlib1g-dev libpng-dev
  nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
  librsvg2-bin pngquant fonts-noto-core fonts-noto-ui-core fonts-noto-cjk
  python3     # tools/layers/check.py: the include-graph check
  xdg-utils   # xdg-open: the game's store and mail links open in the desktop's browser and mail program
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
