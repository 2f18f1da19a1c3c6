#!/bin/bash
# Sets up, builds and runs Quorvex under Wine: on the user's display when
# there is one, else on a virtual one. Arguments go to the program, so
#   bash tools/run.sh /exit
# from any shell ends the copy that this script started: while that copy runs,
# build/wine/run.env records its display and Wine prefix, and a later run
# talks to that copy there instead of setting up a new one.
set -euo pipefail
cd "$(dirname "$0")/.."
exe=build/mingw/bin/Quorvex.exe
state=build/wine/run.env

use_wine() {
    export DISPLAY="$1" WINEPREFIX="$2" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
}

if [ -f "$state" ] && [ -x "$exe" ]; then
    # shellcheck source=/dev/null
    source "$state"
    if DISPLAY="$QV_RUN_DISPLAY" xdpyinfo >/dev/null 2>&1; then
        use_wine "$QV_RUN_DISPLAY" "$QV_RUN_PREFIX"
        exec wine "$exe" "$@"
    fi
    rm -f "$state"  # left by a run that was killed
fi

bash tools/setup.sh
cmake --preset mingw
cmake --build --preset mingw --target Quorvex

started_env=0
cleanup() {
    rm -f "$state"
    if [ "$started_env" = 1 ]; then source tools/wine-env.sh stop; fi
}
trap cleanup EXIT
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    use_wine "$DISPLAY" "${WINEPREFIX:-$HOME/.wine-quorvex}"
    where="on the display $DISPLAY"
else
    started_env=1
    source tools/wine-env.sh start
    where="on the virtual display $DISPLAY"
fi
mkdir -p "$(dirname "$state")"
printf 'QV_RUN_DISPLAY=%q\nQV_RUN_PREFIX=%q\n' "$DISPLAY" "$WINEPREFIX" > "$state"
echo "Quorvex runs $where (stop it with: bash tools/run.sh /exit)"
wine "$exe" "$@"
