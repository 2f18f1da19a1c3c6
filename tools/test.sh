#!/bin/bash
# Sets up, builds both presets and runs every test: the core natively with
# sanitizers, then the core, Win32 and end-to-end tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh

cmake --preset native
cmake --build --preset native
ctest --preset native

cmake --preset mingw
cmake --build --preset mingw

source tools/wine-env.sh start
trap 'source tools/wine-env.sh stop' EXIT
ctest --preset mingw
