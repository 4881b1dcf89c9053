#!/usr/bin/env bash
# One row of the table of window managers and scales: on an X server and D-Bus session of its
# own, under the window manager WM at DPI dots per inch, the program is started and checked for
# what differs from one window manager to the next:
#   - both windows' frames at their designed places, 783,247 and 192,107, the licence window also
#     after it has been closed and opened again;
#   - each client area holds its controls, so no scroll bar shows: a window keeps its designed
#     outer size where the frame leaves room for them and grows just enough where it does not;
#   - no more than a trickle of CPU while the program waits;
#   - the window manager's close ends the program with exit code 0 within 5 s.
#
#     tst_window_managers.sh WM DPI BUILD_DIR
#
# WM is openbox, xfwm4, mutter, kwin_x11, fluxbox or icewm. Exits with 77 (skipped) where the
# window manager is not installed or cannot start on this release.
set -euo pipefail

wm=$1 dpi=$2 build=$3
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/../harness/x_server.sh"
source "$here/../harness/x_windows.sh"

skip() {
    echo "SKIP: $*" >&2
    exit 77
}

case $wm in
openbox) command=(openbox --sm-disable --replace) ;;
xfwm4) command=(xfwm4 --replace --compositor=off) ;;
mutter) command=(mutter --x11 --replace) ;;
kwin_x11) command=(kwin_x11 --replace) ;;
fluxbox) command=(fluxbox) ;;
icewm) command=(icewm --replace) ;;
*) fail "unknown window manager $wm" ;;
esac
command -v "${command[0]}" >/dev/null || skip "$wm is not installed"

start_x_server 1920x1080
unset SESSION_MANAGER
export QT_QPA_PLATFORM=xcb
echo "Xft.dpi: $dpi" | xrdb -nocpp -merge
# Each row has a D-Bus session of its own, which the desktop window managers need, started on
# the X server: what the window manager has it start, such as kwin's global shortcuts, reaches
# this X server too; started without a display, kglobalaccel aborts and kwin_x11 may crash with it.
start_dbus_session

"${command[@]}" >"$work/wm.log" 2>&1 &
wm_process=$!
started+=("$wm_process")
if ! holds_within 20 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' \
    '! kill -0 "$wm_process" 2>/dev/null'; then
    cat "$work/wm.log" >&2
    skip "$wm does not start"
fi
# The window manager's own start-up, such as its panels' or decorations' settings, settles first:
# done once it has framed a window of its own, which goes again before the program starts.
xmessage -title probe probe >/dev/null 2>&1 &
probe=$!
started+=("$probe")
wait_for "probe window framed by $wm" '[ -n "$(managed probe)" ]'
kill "$probe"
wait_for "end of the probe window" '[ -z "$(managed probe)" ]'

# Whether window $1 is framed as designed: its frame's corner at $2,$3 in screen pixels; its
# outer size that of the design, $4 x $5 scaled, within a pixel, where the client area then holds
# the controls' $6 x $7, and otherwise grown just enough for them; the client area holding them.
framed_as_designed() {
    local x y width height client_width client_height
    IFS=', x' read -r x y width height <<<"$(outer_geometry "$1")"
    IFS=x read -r client_width client_height <<<"$(client_size "$1")"
    local designed_width designed_height need_width need_height
    designed_width=$(scaled "$4") designed_height=$(scaled "$5")
    need_width=$(scaled "$6" up) need_height=$(scaled "$7" up)
    [ "$x" -eq "$2" ] && [ "$y" -eq "$3" ] || return 1
    [ "$client_width" -ge "$need_width" ] && [ "$client_height" -ge "$need_height" ] || return 1
    fits() { # outer length, designed, client length, needed
        [ "$1" -ge $(($2 - 1)) ] && { [ "$1" -le $(($2 + 1)) ] || [ "$3" -le $(($4 + 2)) ]; }
    }
    fits "$width" "$designed_width" "$client_width" "$need_width" &&
        fits "$height" "$designed_height" "$client_height" "$need_height"
}

# Waits for window $1, named $2, to be framed as designed (see above, "x,y wxh cwxch").
expect_framed() {
    local window=$1 x y width height need_width need_height
    IFS=', x' read -r x y width height need_width need_height <<<"$3"
    holds_within 10 'framed_as_designed "$window" "$x" "$y" "$width" "$height" "$need_width" "$need_height"' ||
        fail "$wm at $dpi dpi: $2 framed at $(outer_geometry "$window"), client area $(client_size "$window");" \
        "expected the frame at $x,$y, ${width}x$height at 96 dpi, the client area holding ${need_width}x$need_height"
}

(cd "$build" && exec ./mirabund) >"$work/program.log" 2>&1 &
app=$!
started+=("$app")
wait_for "exercise window" '[ -n "$(managed Mirabund)" ]'
exercise=$(managed Mirabund)
expect_framed "$exercise" "exercise window" "783,247 464x503 449x461"

open_licence() {
    xdotool mousemove --window "$exercise" "$(scaled 100)" "$(scaled 454)" click 1
    wait_for "licence window" '[ -n "$(managed Lizenzbedingungen)" ]'
    licence=$(managed Lizenzbedingungen)
    expect_framed "$licence" "$1" "192,107 417x303 403x273"
}
open_licence "licence window"
wmctrl -i -c "$licence"
wait_for "closed licence window" '[ -z "$(managed Lizenzbedingungen)" ]'
open_licence "reopened licence window"
expect_framed "$exercise" "exercise window beside the licence window" "783,247 464x503 449x461"

# Waiting for the child, the program uses next to no CPU: a tenth of a core at most, over 3 s.
busy() { awk '{ print $14 + $15 }' "/proc/$app/stat"; }
sleep 1
before=$(busy)
sleep 3
ticks=$(($(busy) - before))
[ "$ticks" -le $((3 * $(getconf CLK_TCK) / 10)) ] || fail "$wm at $dpi dpi: $ticks clock ticks of CPU in 3 s while idle"

seen="exercise window $(outer_geometry "$exercise") client $(client_size "$exercise"),"
seen+=" licence window $(outer_geometry "$licence") client $(client_size "$licence")"
wmctrl -i -c "$exercise"
holds_within 5 '! kill -0 "$app" 2>/dev/null' ||
    fail "$wm at $dpi dpi: the program is still running 5 s after the window manager's close"
status=0
wait "$app" || status=$?
[ "$status" -eq 0 ] || fail "$wm at $dpi dpi: the program ended with exit code $status"
echo "passed: $wm $(dpkg-query -W -f='${Version}' "$(dpkg -S "$(command -v "${command[0]}")" 2>/dev/null | cut -d: -f1)" 2>/dev/null || true) at $dpi dpi: $seen"
