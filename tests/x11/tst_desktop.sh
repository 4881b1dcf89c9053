#!/usr/bin/env bash
# Starts the built program and checks, on the desktop that tests/harness/on_x11.sh provides, what only
# a real desktop shows: both windows' frames at their designed places and outer sizes, the
# licence window going with the exercise window when it is minimised and restored, the
# program ending with exit code 0 when the exercise window is closed, and the start states
# that a window manager's rules give it.
#
#     tst_desktop.sh BUILD_DIR [DPI]
#
# With a DPI other than 96 the desktop is scaled by DPI / 96 (Xft.dpi): the frames still stand
# at their designed places in screen pixels, the windows, the client areas and the picture grow
# by the factor, and the start states are left to the run at 96.
set -euo pipefail

here=$(dirname "${BASH_SOURCE[0]}")
source "$here/../harness/x_server.sh"
source "$here/../harness/x_windows.sh"

build=$1
dpi=${2:-96}
echo "Xft.dpi: $dpi" | xrdb -nocpp -merge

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

# Whether the outer geometry $1 has its corner at $2,$3 and a size within one pixel of $4x$5:
# on a scaled desktop Qt asks the window manager for sizes in steps of the rounded factor.
outer_is() {
    local x y width height
    IFS=', x' read -r x y width height <<<"$1"
    [ "$x" -eq "$2" ] && [ "$y" -eq "$3" ] && [ "$width" -ge "$(($4 - 1))" ] && [ "$width" -le "$(($4 + 1))" ] &&
        [ "$height" -ge "$(($5 - 1))" ] && [ "$height" -le "$(($5 + 1))" ]
}

# Waits for window $1, named $3, to be framed at its designed outer geometry $2 ("x,y wxh", in
# pixels at 96 dpi), its corner in screen pixels and its size scaled; while the window manager
# maps and frames it, the geometry read may be a passing one.
expect_outer() {
    local window=$1 x y width height
    IFS=', x' read -r x y width height <<<"$2"
    width=$(scaled "$width") height=$(scaled "$height")
    holds_within 20 'xprop -id "$window" _NET_FRAME_EXTENTS | grep -q = &&
        outer_is "$(outer_geometry "$window")" "$x" "$y" "$width" "$height"' ||
        fail "$3: frame at $(outer_geometry "$window"), expected $x,$y ${width}x$height"
}

# Whether the window manager has made window $1 the active one.
active_is() {
    xprop -root _NET_ACTIVE_WINDOW | grep -qi "$(printf '0x%x' "$1")\$"
}

# Starts the program; $app is its process, $exercise its exercise window.
start_program() {
    (cd "$build" && exec ./mirabund) &
    app=$!
    started+=("$app")
    wait_for "exercise window" '[ -n "$(managed Mirabund)" ]'
    exercise=$(managed Mirabund)
}

# The start screen's controls need 449 x 461 pixels at 96 dpi: the client area holds them all,
# so no scroll bar shows. The picture area, 400 x 225 at 32, 48, shows the start picture scaled
# by the factor: at a whole factor exactly, pixel by pixel, at another one filtered, so close to
# the picture resized by another filter. The window is moved fully onto the screen first,
# where the X server can read its pixels once it has been drawn there; a scaled one runs past
# the screen's edges.
check_start_screen() {
    local width height need_width need_height
    IFS=x read -r width height <<<"$(client_size "$exercise")"
    need_width=$(scaled 449 up) need_height=$(scaled 461 up)
    [ "$width" -ge "$need_width" ] && [ "$height" -ge "$need_height" ] ||
        fail "client area ${width}x$height, the controls need ${need_width}x$need_height"

    local area filter=-resize
    area="$(scaled 400 down)x$(scaled 225 down)"
    [ $((dpi % 96)) -ne 0 ] || filter=-scale
    convert "$build/bilder/bild_start_mirabund.bmp" "$filter" "$area!" "$work/expected.png"
    xdotool windowmove --sync "$exercise" 0 0
    holds_within 10 'picture_shown "$area"' || fail "$(cat "$work/verdict")"
}

# Whether the picture area, of the size $1, shows $work/expected.png; what differs goes into
# $work/verdict.
picture_shown() {
    import -window "$exercise" -crop "$1+$(scaled 32)+$(scaled 48)" +repage "$work/shown.png"
    if [ $((dpi % 96)) -eq 0 ]; then
        local differing
        differing=$(compare -metric AE "$work/shown.png" "$work/expected.png" null: 2>&1 || true)
        echo "the picture area differs from the picture scaled by $dpi/96 in $differing pixels" >"$work/verdict"
        [ "$differing" = 0 ]
    else
        local error
        error=$(compare -metric RMSE "$work/shown.png" "$work/expected.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/' || true)
        echo "the picture area is not the picture scaled by $dpi/96: relative error $error" >"$work/verdict"
        awk -v e="$error" 'BEGIN { exit !(e < 0.025) }'
    fi
}

# Alt+F4 asks the window manager to close the exercise window, as its close box does.
close_program() {
    xdotool windowactivate --sync "$exercise" key alt+F4
    holds_within 20 '! kill -0 "$app" 2>/dev/null' || fail "no end of the program within 20 s of Alt+F4;" \
        "the active window: $(xprop -root _NET_ACTIVE_WINDOW), the exercise window: $(printf '0x%x' "$exercise")," \
        "shown: $(viewable Mirabund) $(viewable Lizenzbedingungen)"
    local status=0
    wait "$app" || status=$?
    [ "$status" -eq 0 ] || fail "the program ended with exit code $status"
}

use_window_manager
start_program
expect_outer "$exercise" "783,247 464x503" "exercise window"
# What follows needs the start screen on the screen: the window is moved into the screen's corner
# and is expected there from then on.
check_start_screen
place=$(outer_geometry "$exercise")
place=${place% *}

# The copyright line, 88, 448 in the client area at 96 dpi; a second click only raises the window.
xdotool mousemove --window "$exercise" "$(scaled 100)" "$(scaled 454)" click 1
wait_for "licence window" '[ -n "$(viewable Lizenzbedingungen)" ]'
licence=$(viewable Lizenzbedingungen)
expect_outer "$licence" "192,107 417x303" "licence window"
xprop -id "$licence" WM_TRANSIENT_FOR | grep -qi "$(printf '0x%x' "$exercise")" ||
    fail "the licence window does not belong to the exercise window"
# Each click brings the licence window to the front: once it has, the click has been handled.
wait_for "licence window in front" 'active_is "$licence"'
xdotool windowactivate --sync "$exercise"
xdotool mousemove --window "$exercise" "$(scaled 100)" "$(scaled 454)" click 1
wait_for "licence window in front again" 'active_is "$licence"'
[ "$(viewable Lizenzbedingungen | wc -l)" -eq 1 ] || fail "a second click opened a second licence window"
expect_outer "$exercise" "$place 464x503" "exercise window after opening the licence window"

xdotool windowminimize "$exercise"
wait_for "minimised program" '[ -z "$(viewable Mirabund)" ] && [ -z "$(viewable Lizenzbedingungen)" ]'
xdotool windowactivate "$exercise"
wait_for "restored program" '[ -n "$(viewable Mirabund)" ] && [ -n "$(viewable Lizenzbedingungen)" ]'
expect_outer "$exercise" "$place 464x503" "restored exercise window"
expect_outer "$licence" "192,107 417x303" "restored licence window"
close_program
[ "$dpi" -eq 96 ] || exit 0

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
