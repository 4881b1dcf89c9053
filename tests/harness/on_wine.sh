#!/usr/bin/env bash
# Runs the given command in a Windows world of its own: HOME, the XDG folders and a fresh Wine
# prefix in a temporary folder, on an X server of its own with Openbox; ends Wine, the window
# manager and the server afterwards and removes the folder. The command's exit code is the
# script's; 77 (skipped) where wine, Xvfb or openbox is missing.
#   on_wine.sh [--bare] [--dpi N] [--high-contrast] [--wine-frames] COMMAND...
# --bare leaves out the window manager, for a program that only needs Wine: the cross build's
# generators and test programs, which ctest and the build start through wine_emulator.sh.
# --dpi sets Wine's pixels per inch, --high-contrast a white-on-black colour set, --wine-frames
# has Wine draw the windows' frames instead of the window manager; all in the prefix's registry
# before COMMAND starts, whose programs read them when they start. MIRABUND_WINE_DPI does as
# --dpi, for a test that ctest starts through the emulator.
set -euo pipefail

bare=
dpi=${MIRABUND_WINE_DPI:-}
high_contrast=
wine_frames=
while [ $# -gt 0 ]; do
    case $1 in
    --bare) bare=1; shift ;;
    --dpi) dpi=$2; shift 2 ;;
    --high-contrast) high_contrast=1; shift ;;
    --wine-frames) wine_frames=1; shift ;;
    *) break ;;
    esac
done

for tool in wine wineboot wineserver Xvfb ${bare:+-}openbox; do
    [ "$tool" != -openbox ] || continue
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done

source "$(dirname "${BASH_SOURCE[0]}")/x_server.sh"
# Before the first process starts: nothing of the prefix, the fonts' caches or Openbox's state
# lands in the HOME or the XDG folders of whoever runs the tests.
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache \
       XDG_STATE_HOME=$work/state WINEPREFIX=$work/prefix
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME"
# No menu entries or file associations written for the prefix; no offer to install Mono or Gecko,
# whose dialog would wait for a click that never comes; no debug output over the test's own.
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=;mshtml=" WINEDEBUG=-all
unset SESSION_MANAGER

# Wine's server outlives the programs by a few seconds unless told to go; it and what it
# started must be gone before the folder they work in is removed.
stop_wine() {
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    stop_all
}
trap stop_wine EXIT

# The X server first: a prefix made without a display gives its programs no visible windows.
# Wide enough for the exercise window at 144 dpi: Wine and Openbox move a window that does not
# fit onto the screen.
start_x_server 1920x1200
if [ -z "$bare" ]; then
    openbox --sm-disable 2>/dev/null &
    started+=($!)
    wait_for "window manager" 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"'
fi

wineboot -i >/dev/null 2>&1
wineserver -w
# A new prefix has no "MS Sans Serif" nor Tahoma, which the program's and Wine's own dialogs ask
# for; Wine ships them beside itself.
cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"

registry() {
    wine reg add "$1" /v "$2" /t "$3" /d "$4" /f >/dev/null 2>&1
}
[ -z "$wine_frames" ] || registry 'HKCU\Software\Wine\X11 Driver' Decorated REG_SZ N
[ -z "$dpi" ] || registry 'HKCU\Control Panel\Desktop' LogPixels REG_DWORD "$dpi"
if [ -n "$high_contrast" ]; then
    # Windows' "High Contrast Black": white text on black, yellow for what is highlighted. Wine
    # reads the system colours from these values when a program starts.
    for entry in Background:0_0_0 Window:0_0_0 WindowText:255_255_255 ButtonFace:0_0_0 ButtonText:255_255_255 \
                 Menu:0_0_0 MenuText:255_255_255 Highlight:128_0_128 HighlightText:255_255_255 \
                 GrayText:0_255_0 ActiveCaption:128_0_128 CaptionText:255_255_255 InfoWindow:0_0_0 \
                 InfoText:255_255_255 ButtonHilight:255_255_255 ButtonShadow:128_128_128 \
                 ButtonLight:255_255_255 ButtonDkShadow:255_255_255 WindowFrame:255_255_255; do
        value=${entry#*:}
        registry 'HKCU\Control Panel\Colors' "${entry%%:*}" REG_SZ "${value//_/ }"
    done
    registry 'HKCU\Control Panel\Accessibility\HighContrast' Flags REG_SZ 127
fi
"$@"
