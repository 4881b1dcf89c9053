#!/usr/bin/env bash
# Runs the given command in a Wayland session of its own, sway with its headless backend, and
# ends sway afterwards; the command's exit code is the script's, or 77 (skipped) where sway
# cannot start or dies meanwhile. Unlike weston's headless backend, sway takes synthetic input:
# keys from wtype, a pointer from a virtual one (virtual_pointer.py). sway refuses to run as
# root, so root runs the whole session, the command included, as the plain user nobody.
#
#     on_sway.sh COMMAND...
set -euo pipefail
if [ "$(id -u)" -eq 0 ]; then
    exec runuser -u nobody -- "$BASH" "$(realpath "${BASH_SOURCE[0]}")" "$@"
fi
source "$(dirname "${BASH_SOURCE[0]}")/x_server.sh"

# Nothing here reaches the desktop that runs the tests, nor the user's settings.
export XDG_RUNTIME_DIR="$work" XDG_CONFIG_HOME="$work" HOME="$work"
unset DISPLAY QT_QPA_PLATFORM SESSION_MANAGER WAYLAND_DISPLAY SWAYSOCK
command -v sway >/dev/null || { echo "SKIP: sway is not installed" >&2; exit 77; }
# No key bindings: nothing typed reaches sway itself. Every window floats at its own size, as
# on a desktop that does not tile; the two windows stand side by side, as on X11, instead of
# both in the middle, where the licence window would cover the answer field.
cat >"$work/sway.config" <<'CONFIG'
output HEADLESS-1 resolution 1280x1024 position 0 0
for_window [title=".*"] floating enable
for_window [title="^Lizenzbedingungen$"] move position 40 100
for_window [title="^Mirabund$"] move position 700 200
CONFIG
WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    sway --config "$work/sway.config" >"$work/sway.log" 2>&1 </dev/null &
started+=($!)
for _ in $(seq 100); do
    compgen -G "$work/sway-ipc.*.sock" >/dev/null && compgen -G "$work/wayland-*.lock" >/dev/null && break
    kill -0 "${started[-1]}" 2>/dev/null || break
    sleep 0.2
done
if ! compgen -G "$work/sway-ipc.*.sock" >/dev/null; then
    echo "SKIP: sway does not start:" >&2
    cat "$work/sway.log" >&2 || true
    exit 77
fi
SWAYSOCK=$(compgen -G "$work/sway-ipc.*.sock")
lock=$(compgen -G "$work/wayland-*.lock" | head -n 1)
WAYLAND_DISPLAY=$(basename "$lock" .lock)
export SWAYSOCK WAYLAND_DISPLAY
code=0
"$@" || code=$?
# A compositor that dies under the command ends every client with it; that is no verdict on them.
if [ "$code" -ne 0 ] && ! kill -0 "${started[-1]}" 2>/dev/null; then
    echo "SKIP: sway itself ended while the command ran; its log ends:" >&2
    tail -n 20 "$work/sway.log" >&2 || true
    exit 77
fi
exit "$code"
