#!/bin/bash
# Builds the fuzz targets with clang's libFuzzer (ASan + UBSan) and runs one:
#   bash tools/fuzz.sh <target> [libFuzzer options...]
# e.g. bash tools/fuzz.sh version_fuzz -runs=1000000
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
for p in clang libclang-rt-14-dev; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || {
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$p"; }
done
target="$1"; shift
cmake -S . -B build/fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_FUZZ=ON >/dev/null
cmake --build build/fuzz --target "$target" -j4
mkdir -p "build/fuzz/corpus/$target"
exec "build/fuzz/$target" "build/fuzz/corpus/$target" "$@"
