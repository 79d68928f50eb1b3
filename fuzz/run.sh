#!/bin/sh
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# Coverage instruments the record and colour code; fuzz/Targets.cmake adds the targets.
# in build-fuzz/ and runs each for the given number of seconds (60 by default).
#   fuzz/run.sh [seconds]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build="$root/build-fuzz"
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS="$flags" -DNOCTERRA_BENCH=OFF \
  -DCMAKE_PROJECT_INCLUDE="$root/fuzz/Targets.cmake" >/dev/null
cmake --build "$build" -j16 --target RecordReaderFuzz ColourFieldFuzz
for target in RecordReaderFuzz ColourFieldFuzz; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  cp "$root"/fuzz/seeds/* "$corpus"/
  echo "== $target, $seconds s"
  "$build/$target" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 "$corpus"
done
