#!/bin/bash
# Sets up, builds and runs Quorvex under Wine: on the user's display when
# there is one, else on a virtual one.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset mingw
cmake --build --preset mingw --target Quorvex
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    export WINEPREFIX="${WINEPREFIX:-$HOME/.wine-quorvex}" WINEARCH=win64 WINEDEBUG=-all
    exec wine build/mingw/bin/Quorvex.exe "$@"
fi
source tools/wine-env.sh start
trap 'source tools/wine-env.sh stop' EXIT
echo "Quorvex runs on the virtual display $DISPLAY (stop it with: wine build/mingw/bin/Quorvex.exe /exit)"
wine build/mingw/bin/Quorvex.exe "$@"
