#!/bin/bash
# Runs one Windows program under Wine, as the cross build's emulator (ctest and the build's
# generators): in a Wine prefix, a home and an X server of its own, all in a temporary folder
# that goes when the program has ended. Usage: wine_emulator.sh PROGRAM.exe [ARGUMENT...]
set -euo pipefail

work=$(mktemp -d "${TMPDIR:-/tmp}/wine_emulator.XXXXXX")
xvfb_pid=
cleanup() {
    wineserver -k 2>/dev/null || true
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache \
       XDG_DATA_HOME=$work/home/.local/share XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export WINEPREFIX=$work/prefix WINEDEBUG=-all
# No menu entries in the home, and no offer to install Mono or Gecko, which nothing here uses.
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"

# Wine's first call makes the prefix and asks for a display, so the X server comes first.
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1600x1000x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 10 -u "$display_fd" display
export DISPLAY=:$display

wine wineboot --init >"$work/wineboot.log" 2>&1
wineserver -w
# A new prefix lacks "MS Sans Serif" and Tahoma until Wine's own fonts are in its Fonts folder.
cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"

code=0
wine "$@" || code=$?
exit "$code"
