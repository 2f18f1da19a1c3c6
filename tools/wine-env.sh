# Headless Wine for building and testing: an Xvfb display, a Wine prefix of our
# own and a persistent wineserver. Source it:
#   source tools/wine-env.sh start   # sets DISPLAY, WINEPREFIX... and starts what is missing
#   source tools/wine-env.sh stop    # stops the wineserver and the Xvfb it started
# QV_WINE_DIR chooses where the prefix and the state live (default build/wine).

_qv_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export QV_WINE_DIR="${QV_WINE_DIR:-$_qv_root/build/wine}"
export WINEPREFIX="$QV_WINE_DIR/prefix"
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

_qv_wine_start() {
    mkdir -p "$QV_WINE_DIR"
    local state="$QV_WINE_DIR/xvfb"
    if [ -f "$state" ] && kill -0 "$(cut -d' ' -f2 "$state")" 2>/dev/null; then
        export DISPLAY=":$(cut -d' ' -f1 "$state")"
    else
        # Xvfb picks a free display itself (the lowest number whose sockets
        # it can bind, which no other server can hold at the same time) and
        # writes the number to fd 3 once it accepts connections. Looking for
        # a free number first and starting Xvfb on it would race with another
        # clone's start. No auto-repeat (-r): a key that a test holds down
        # through the X server reaches the programs once, however long it is
        # held.
        local numfile="$QV_WINE_DIR/xvfb.display" n="" pid i
        : > "$numfile"
        Xvfb -displayfd 3 -r -screen 0 1280x1024x24 -nolisten tcp 3>"$numfile" >/dev/null 2>&1 &
        pid=$!
        for i in $(seq 1 300); do
            read -r n < "$numfile" && break  # a whole line: the number is there
            n=""
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        rm -f "$numfile"
        if [ -z "$n" ]; then
            echo "wine-env.sh: Xvfb did not start" >&2
            kill "$pid" 2>/dev/null
            return 1
        fi
        echo "$n $pid" > "$state"
        rm -f "$QV_WINE_DIR/server"
        export DISPLAY=":$n"
        for i in $(seq 1 50); do
            xdpyinfo >/dev/null 2>&1 && break
            sleep 0.1
        done
    fi
    if [ ! -f "$WINEPREFIX/.qv-ready" ]; then
        rm -rf "$WINEPREFIX"
        wineboot --init >/dev/null 2>&1
        wineserver -w
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
        wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
        mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
        cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null
        wineserver -w
        touch "$WINEPREFIX/.qv-ready"
    fi
    # Already set up by an earlier call of this shell session or another.
    if [ -f "$QV_WINE_DIR/server" ]; then
        return 0
    fi
    # A persistent server keeps Wine's background processes off the test
    # runner's output pipes.
    wineserver -k >/dev/null 2>&1
    wineserver -w >/dev/null 2>&1
    # Wine starts the user's Run entries with each new session: an autostart
    # value left by a test would start a stray copy of the program.
    sed -i '/^"Quorvex"=/d' "$WINEPREFIX/user.reg"
    wineserver -p 900
    setarch -R wine cmd /c exit >/dev/null 2>&1  # see wine-run.sh
    touch "$QV_WINE_DIR/server"
}

_qv_wine_stop() {
    wineserver -k >/dev/null 2>&1
    rm -f "$QV_WINE_DIR/server"
    local state="$QV_WINE_DIR/xvfb"
    if [ -f "$state" ]; then
        kill "$(cut -d' ' -f2 "$state")" 2>/dev/null
        rm -f "$state"
    fi
}

# Wine's tools fail loudly for harmless reasons (no server to kill, say):
# run both steps without errexit, whatever the caller's shell has set. The
# status is the step's: a start that got no display fails.
# ($- and not "set +o" to tell: bash clears errexit in a command substitution.)
_qv_wine_main() {
    local errexit=+e status
    case $- in *e*) errexit=-e ;; esac
    set +e
    case "${1:-start}" in
        start) _qv_wine_start ;;
        stop) _qv_wine_stop ;;
    esac
    status=$?
    set "$errexit"
    return "$status"
}
_qv_wine_main "$@"
