#!/usr/bin/env bash
# Starts the built program and checks, on the desktop that on_desktop.sh provides, what only
# a real desktop shows: both windows' frames at their designed places and outer sizes, the
# licence window going with the exercise window when it is minimised and restored, the
# program ending with exit code 0 when the exercise window is closed, and the start states
# that a window manager's rules give it.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/../packaging/x_server.sh"

build=$1

# Replaces the window manager by openbox with Alt+F4 to close a window, Super+F10 to toggle
# maximising, and a rule that puts the exercise window into the start state $1 ("maximized",
# "iconic"), if given.
use_window_manager() {
    local config="$work/rc-${1:-plain}.xml" rule= previous
    [ -z "${1:-}" ] || rule="<application title=\"Mirabund\" type=\"normal\"><$1>yes</$1></application>"
    cat >"$config" <<EOF
<?xml version="1.0"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <keyboard>
    <keybind key="A-F4"><action name="Close"/></keybind>
    <keybind key="W-F10"><action name="ToggleMaximize"/></keybind>
  </keyboard>
  <applications>$rule</applications>
</openbox_config>
EOF
    previous=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null || true)
    openbox --sm-disable --replace --config-file "$config" 2>/dev/null &
    started+=($!)
    wait_for "window manager" '[ "$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null)" != "$previous" ]'
}

# The windows titled exactly $1 that the window manager manages, mapped or minimised; Qt
# keeps an unmanaged helper window with the program's name.
managed() {
    for window in $(xdotool search --name "^$1\$" 2>/dev/null); do
        xprop -id "$window" WM_STATE | grep -q "window state" && echo "$window"
    done
}

# The mapped windows titled exactly $1.
viewable() {
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true
}

# Frame and title bar included: left, top, width and height as "x,y wxh".
outer_geometry() {
    local x y width height left right top bottom
    read -r x y width height < <(xwininfo -id "$1" | awk '
        /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /^  Width/ { w = $NF } /^  Height/ { h = $NF } END { print x, y, w, h }')
    IFS=', ' read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS | cut -d= -f2)
    echo "$((x - left)),$((y - top)) $((width + left + right))x$((height + top + bottom))"
}

# Waits for window $1, named $3, to be framed at its designed outer geometry $2; while the
# window manager maps and frames it, the geometry read may be a passing one.
expect_outer() {
    for _ in $(seq 100); do
        xprop -id "$1" _NET_FRAME_EXTENTS | grep -q = && [ "$(outer_geometry "$1")" = "$2" ] && return
        sleep 0.2
    done
    fail "$3: frame at $(outer_geometry "$1"), expected $2"
}

# Starts the program; $app is its process, $exercise its exercise window.
start_program() {
    (cd "$build" && exec ./mirabund) &
    app=$!
    started+=("$app")
    wait_for "exercise window" '[ -n "$(managed Mirabund)" ]'
    exercise=$(managed Mirabund)
}

# Alt+F4 asks the window manager to close the exercise window, as its close box does.
close_program() {
    xdotool windowactivate --sync "$exercise" key alt+F4
    wait_for "end of the program" '! kill -0 "$app" 2>/dev/null'
    local status=0
    wait "$app" || status=$?
    [ "$status" -eq 0 ] || fail "the program ended with exit code $status"
}

use_window_manager
start_program
expect_outer "$exercise" "783,247 464x503" "exercise window"

# The copyright line, 88, 448 in the client area; a second click only raises the window.
xdotool mousemove --window "$exercise" 100 454 click 1
wait_for "licence window" '[ -n "$(viewable Lizenzbedingungen)" ]'
licence=$(viewable Lizenzbedingungen)
expect_outer "$licence" "192,107 417x303" "licence window"
xprop -id "$licence" WM_TRANSIENT_FOR | grep -qi "$(printf '0x%x' "$exercise")" ||
    fail "the licence window does not belong to the exercise window"
xdotool mousemove --window "$exercise" 100 454 click 1
sleep 0.5
[ "$(viewable Lizenzbedingungen | wc -l)" -eq 1 ] || fail "a second click opened a second licence window"
expect_outer "$exercise" "783,247 464x503" "exercise window after opening the licence window"

xdotool windowminimize "$exercise"
wait_for "minimised program" '[ -z "$(viewable Mirabund)" ] && [ -z "$(viewable Lizenzbedingungen)" ]'
xdotool windowactivate "$exercise"
wait_for "restored program" '[ -n "$(viewable Mirabund)" ] && [ -n "$(viewable Lizenzbedingungen)" ]'
expect_outer "$exercise" "783,247 464x503" "restored exercise window"
expect_outer "$licence" "192,107 417x303" "restored licence window"
close_program

# Started maximised, the window fills the screen; back to normal, it has its designed frame.
use_window_manager maximized
start_program
wait_for "maximised start" 'xprop -id "$exercise" _NET_WM_STATE | grep -q MAXIMIZED_HORZ'
xdotool windowactivate --sync "$exercise" key super+F10
expect_outer "$exercise" "783,247 464x503" "exercise window after a maximised start"
close_program

# Started minimised, no window shows until the program is restored.
use_window_manager iconic
start_program
wait_for "minimised start" 'xprop -id "$exercise" WM_STATE | grep -q Iconic'
[ -z "$(viewable Mirabund)" ] || fail "the exercise window shows after a minimised start"
xdotool windowactivate "$exercise"
expect_outer "$exercise" "783,247 464x503" "exercise window after a minimised start"
close_program
