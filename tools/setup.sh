#!/bin/bash
# Installs what building and testing Quorvex needs on Debian 12 (as root).
# With --screenshots also ImageMagick and a compositing manager, which only
# tools/screenshots.sh uses.
set -euo pipefail
packages=(cmake g++ make mingw-w64 wine64 wine libwine fonts-wine xvfb x11-utils xdotool googletest)
if [ "${1:-}" = "--screenshots" ]; then
    packages+=(imagemagick xcompmgr)
fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq "${missing[@]}"
fi
