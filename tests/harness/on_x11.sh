#!/usr/bin/env bash
# Runs the given command on a desktop of its own, an X server with a window manager, and ends
# both afterwards; the command's exit code is the script's.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/x_server.sh"

start_x_server
# What runs here must not reach the session manager of the desktop that runs the tests.
unset SESSION_MANAGER
export QT_QPA_PLATFORM=xcb

openbox --sm-disable 2>/dev/null &
started+=($!)
wait_for "window manager" 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"'

"$@"
