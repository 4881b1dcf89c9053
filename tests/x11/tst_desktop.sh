#!/usr/bin/env bash
# Starts the built program and checks, on the desktop that on_desktop.sh provides, what only
# a real desktop shows: both windows' frames at their designed places and outer sizes,
# the licence window going with the exercise window when it is minimised and restored, and
# the program ending with exit code 0 when the exercise window is closed.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/../packaging/x_server.sh"

build=$1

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

(cd "$build" && exec ./mirabund) &
app=$!
started+=("$app")
wait_for "exercise window" '[ -n "$(viewable Mirabund)" ]'
exercise=$(viewable Mirabund)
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

# Alt+F4 asks the window manager to close the exercise window, as its close box does.
xdotool windowactivate --sync "$exercise" key alt+F4
wait_for "end of the program" '! kill -0 "$app" 2>/dev/null'
status=0
wait "$app" || status=$?
[ "$status" -eq 0 ] || fail "the program ended with exit code $status"
