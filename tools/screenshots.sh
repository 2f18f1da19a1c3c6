#!/bin/bash
# Writes screenshots of the switcher under Wine, one PNG per look, into a
# folder (default build/screenshots):
#
#   bash tools/screenshots.sh [out-dir]
#
# ONLY=<pattern> limits the run to the pictures whose names match (grep -E).
# CROP=1 crops each picture to the switcher or the settings dialog, with a
# margin for the drop shadow (the pictures in docs/ are made so).
#
# It builds Quorvex.exe when needed, starts the virtual display and Wine of
# tools/wine-env.sh with a compositing manager, opens a few of Wine's own
# programs as tasks, and for each entry of SHOTS starts Quorvex with that
# options word, opens the switcher with a program selected (and, if asked,
# its Menu popup) and photographs the screen (ImageMagick's `import`). To add a
# picture, add a line to SHOTS; for a picture of some other window, write a
# function like shot_switcher and call it at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(realpath -m "${1:-build/screenshots}")"
mkdir -p "$out"

{ [ -x /usr/bin/import ] && command -v xcompmgr >/dev/null; } || bash tools/setup.sh --screenshots
if [ ! -x build/mingw/bin/Quorvex.exe ]; then
    cmake --preset mingw >/dev/null
    cmake --build --preset mingw --target Quorvex
fi
exe="$(realpath build/mingw/bin/Quorvex.exe)"

source tools/wine-env.sh start
# A compositing manager, so that the shadow and the backdrop show their
# per-pixel transparency as on Windows.
xcompmgr >/dev/null 2>&1 &
compositor=$!
trap 'wine "$exe" /exit >/dev/null 2>&1 || true; kill $compositor 2>/dev/null || true; source tools/wine-env.sh stop' EXIT

key='HKCU\Software\Pelmorand\Quorvex\3.0'
# Options bits (core/Options.h).
DARK=0x8 LARGE_ICONS=0x40 DESKTOP_PREVIEW=0x80 COMPACT=0x100 MEDIUM=0x200 LARGE=0x400 FULL=0x800
ALT_TAB=0x1000 WIN_TAB=0x2000 SHADOW=0x10000 BLUR=0x20000
BASE=$((DESKTOP_PREVIEW | LARGE_ICONS | ALT_TAB | WIN_TAB | SHADOW))

# name  options added to BASE  [menu: with the Menu button's popup open]
SHOTS=(
    "light-small         $((0))"
    "light-medium        $((MEDIUM))"
    "light-large         $((LARGE))"
    "light-fullscreen    $((FULL))"
    "light-compact       $((MEDIUM | COMPACT))"
    "light-medium-blur   $((MEDIUM | BLUR))"
    "dark-small          $((DARK))"
    "dark-medium         $((DARK | MEDIUM))"
    "dark-large          $((DARK | LARGE))"
    "dark-fullscreen     $((DARK | FULL))"
    "dark-compact        $((DARK | MEDIUM | COMPACT))"
    "dark-medium-blur    $((DARK | MEDIUM | BLUR))"
    "dark-fullscreen-blur $((DARK | FULL | BLUR))"
    "light-menu          $((MEDIUM)) menu"
    "dark-menu           $((DARK | MEDIUM)) menu"
)

# Tasks to switch between: Wine's own programs. The two large ones start
# minimized, so that nothing lies behind the switcher and its shadow.
wine winemine >/dev/null 2>&1 &
for program in notepad regedit; do
    wine start /min "$program" >/dev/null 2>&1 &
done
sleep 2

# Waits until `wine $exe` would find a running copy: its switcher window.
wait_for_copy() {
    local i
    for i in $(seq 1 50); do
        xwininfo -root -tree 2>/dev/null | grep -q 'Quorvex - \[' && return 0
        sleep 0.1
    done
    return 0
}

switcher='Quorvex - [Guid("3F1C9A52-7B40-4E8D-A6C1-5D2E90B7F438")]'

# The screen rectangle of the window with that exact title: "x y width height".
window_rect() {
    xwininfo -name "$1" 2>/dev/null |
        awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
             /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}

# photograph FILE TITLE: the screen, or with CROP=1 the window with that
# title and a margin for its shadow.
photograph() {
    /usr/bin/import -window root "$1"
    if [ "${CROP:-}" = 1 ]; then
        local x y w h m=16
        read -r x y w h <<<"$(window_rect "$2")"
        x=$((x > m ? x - m : 0)) y=$((y > m ? y - m : 0))
        convert "$1" -crop $((w + 2 * m))x$((h + 2 * m))+$x+$y +repage -strip \
            -define png:compression-level=9 "$1"
    fi
}

# start_copy FLAGS: a fresh running copy with that options word.
start_copy() {
    wine "$exe" /exit >/dev/null 2>&1 || true
    wine reg add "$key" /v Flags /t REG_DWORD /d "$1" /f >/dev/null
    wine "$exe" /nocheckver >/dev/null 2>&1 &
    copy=$!
    sleep 1.5
    wait_for_copy
}

end_copy() {
    wine "$exe" /exit >/dev/null 2>&1 || true
    wait "$copy" 2>/dev/null || true
}

# shot_switcher NAME FLAGS [menu]: with "menu", the Menu button's popup is
# opened before the picture is taken.
shot_switcher() {
    local name="$1" flags="$2" extra="${3:-}"
    start_copy "$flags"
    # Twice: the next task after the front one is often Wine's stand-alone
    # tray window, which holds our tray icon on a display without a tray.
    wine "$exe" /next >/dev/null 2>&1 || true
    wine "$exe" /next >/dev/null 2>&1 || true
    sleep 1
    if [ "$extra" = menu ]; then
        read -r x y _ <<<"$(window_rect "$switcher")"
        xdotool mousemove $((x + 25)) $((y + 18)) click 1
        sleep 1
    fi
    photograph "$out/$name.png" "$switcher"
    [ "$extra" = menu ] && xdotool key Escape
    end_copy
    echo "$out/$name.png"
}

# shot_settings NAME FLAGS: the settings dialog, a few seconds into the
# about text that its console types.
shot_settings() {
    local name="$1" flags="$2"
    start_copy "$flags"
    wine "$exe" /settings >/dev/null 2>&1 || true
    sleep 4
    photograph "$out/$name.png" Quorvex
    end_copy
    echo "$out/$name.png"
}

for entry in "${SHOTS[@]}"; do
    read -r name extra what <<<"$entry"
    if [ -n "${ONLY:-}" ] && ! grep -qE "$ONLY" <<<"$name"; then continue; fi
    shot_switcher "$name" $((BASE | extra)) "$what"
done

if [ -z "${ONLY:-}" ] || grep -qE "$ONLY" <<<"settings"; then
    shot_settings settings $((BASE))
fi
