#!/usr/bin/env bash
# Runs the given command in a Wayland session of its own, under the compositor of a desktop
# started headless, and ends it afterwards; the command's exit code is the script's, or 77
# (skipped) where the compositor is not installed or cannot start.
#
#     on_compositor.sh mutter|kwin_wayland COMMAND...
#
# Both need a D-Bus session, which this starts too, with the row's own home.
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/x_server.sh"

compositor=$1
shift
skip() {
    echo "SKIP: $*" >&2
    exit 77
}

unset DISPLAY QT_QPA_PLATFORM SESSION_MANAGER WAYLAND_DISPLAY
socket=compositor
case $compositor in
mutter)
    command -v mutter >/dev/null || skip "mutter is not installed"
    command=(mutter --headless --wayland --no-x11 --virtual-monitor 1920x1080 --wayland-display="$socket")
    # Qt 6.8 warns about a text-input leave event that mutter 48 sends for no surface; the
    # program's own output stays checked.
    export QT_LOGGING_RULES="qt.qpa.wayland.textinput=false"
    ;;
kwin_wayland)
    command -v kwin_wayland >/dev/null || skip "kwin_wayland is not installed"
    # kwin_wayland carries a file capability, which a process of root in a container may not
    # take up ("Operation not permitted"); a copy has none.
    cp /usr/bin/kwin_wayland "$work/kwin_wayland"
    command=("$work/kwin_wayland" --virtual --width 1920 --height 1080 --socket "$socket" --no-lockscreen
             --no-global-shortcuts)
    ;;
*) fail "unknown compositor $compositor" ;;
esac
start_dbus_session

"${command[@]}" </dev/null >"$work/compositor.log" 2>&1 &
started+=($!)
# The compositor's outputs come up after its socket, later on a busy machine.
if ! holds_within 30 '/usr/bin/python3 "$here/wayland_output.py" "$work/$socket"' '! kill -0 "${started[-1]}" 2>/dev/null'
then
    cat "$work/compositor.log" >&2 || true
    skip "$compositor does not start"
fi
export WAYLAND_DISPLAY=$socket
"$@"
