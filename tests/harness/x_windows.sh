# Shared by the desktop tests: the program's windows on the X server, as the window manager frames
# them. Lengths of the design are scaled by the desktop's dots per inch in $dpi.

# A length of the design scaled to the screen's pixels: rounded as Qt rounds it, or rounded
# "up" or "down".
scaled() {
    awk -v l="$1" -v dpi="$dpi" -v how="${2:-}" 'BEGIN {
        v = l * dpi / 96; r = int(v + 0.5)
        if (how == "up") r = (int(v) == v ? v : int(v) + 1)
        if (how == "down") r = int(v)
        print r }'
}

# The windows titled exactly $1 that the window manager manages, shown or minimised, one id a
# line; Qt keeps an unmanaged helper window with the program's name, and a closed window may
# keep its title.
managed() {
    for window in $(xdotool search --name "^$1\$" 2>/dev/null); do
        xprop -id "$window" WM_STATE 2>/dev/null | grep -Eq "window state: (Normal|Iconic)" && echo "$window"
    done
    return 0
}

# Left, top, width and height of a window on the screen.
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /^  Width/ { w = $NF } /^  Height/ { h = $NF } END { print x, y, w, h }'
}

# What the frame adds on each side, "left right top bottom": as the window manager tells it, or
# from the frame window that holds the client.
frame_extents() {
    local extents
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep = | cut -d= -f2 | tr -d ,)
    if [ -n "$extents" ]; then
        echo "$extents"
        return
    fi
    local top=$1 x y w h px py pw ph
    until xwininfo -tree -id "$top" | grep -q 'Parent window id: .*(the root window)'; do
        top=$(xwininfo -tree -id "$top" | awk '/Parent window id/ { print $4 }')
    done
    read -r x y w h < <(geometry "$1")
    read -r px py pw ph < <(geometry "$top")
    echo "$((x - px)) $((px + pw - x - w)) $((y - py)) $((py + ph - y - h))"
}

# Frame and title bar included: left, top, width and height as "x,y wxh".
outer_geometry() {
    local x y width height left right top bottom
    read -r x y width height < <(geometry "$1")
    read -r left right top bottom < <(frame_extents "$1")
    echo "$((x - left)),$((y - top)) $((width + left + right))x$((height + top + bottom))"
}

# The client area's size "wxh".
client_size() {
    local x y width height
    read -r x y width height < <(geometry "$1")
    echo "${width}x$height"
}
