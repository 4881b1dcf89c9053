#!/usr/bin/env bash
# Runs the given command in a Wayland session of its own, sway with its headless backend, and
# ends sway afterwards; the command's exit code is the script's, or 77 (skipped) where sway
# cannot start or dies meanwhile. Unlike weston's headless backend, sway takes synthetic input:
# keys from wtype, a pointer from a virtual one (virtual_pointer.py). sway refuses to run as
# root, so for root sway alone runs as the plain user nobody, in a runtime folder of its own that
# root enters as it enters any; the command stays root's, in a work tree that nobody may not
# enter, and reaches sway by the sockets' full paths.
#
#     on_sway.sh COMMAND...
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/x_server.sh"

sway_runtime=$work/sway
mkdir -m 700 "$sway_runtime" "$work/run"
as_sway_user=()
if [ "$(id -u)" -eq 0 ]; then
    chmod 711 "$work"
    chown nobody: "$sway_runtime"
    as_sway_user=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
fi
export XDG_RUNTIME_DIR="$work/run"
unset DISPLAY QT_QPA_PLATFORM SESSION_MANAGER WAYLAND_DISPLAY SWAYSOCK
command -v sway >/dev/null || { echo "SKIP: sway is not installed" >&2; exit 77; }
# No key bindings: nothing typed reaches sway itself. Every window floats at its own size, as
# on a desktop that does not tile; the two windows stand side by side, as on X11, instead of
# both in the middle, where the licence window would cover the answer field.
cat >"$sway_runtime/sway.config" <<'CONFIG'
output HEADLESS-1 resolution 1280x1024 position 0 0
for_window [title=".*"] floating enable
for_window [title="^Lizenzbedingungen$"] move position 40 100
for_window [title="^Mirabund$"] move position 700 200
CONFIG
# From /, which the plain user may enter, with nothing of root's environment.
(cd / && exec "${as_sway_user[@]}" env -i PATH="$PATH" HOME="$sway_runtime" XDG_RUNTIME_DIR="$sway_runtime" \
    XDG_CONFIG_HOME="$sway_runtime" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    sway --config "$sway_runtime/sway.config") >"$work/sway.log" 2>&1 </dev/null &
started+=($!)
if ! holds_within 20 'compgen -G "$sway_runtime/sway-ipc.*.sock" >/dev/null && compgen -G "$sway_runtime/wayland-*.lock" >/dev/null' \
    '! kill -0 "${started[-1]}" 2>/dev/null'; then
    echo "SKIP: sway does not start:" >&2
    cat "$work/sway.log" >&2 || true
    exit 77
fi
SWAYSOCK=$(compgen -G "$sway_runtime/sway-ipc.*.sock")
lock=$(compgen -G "$sway_runtime/wayland-*.lock" | head -n 1)
WAYLAND_DISPLAY=${lock%.lock}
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
