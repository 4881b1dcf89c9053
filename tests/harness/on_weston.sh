#!/usr/bin/env bash
# Runs the given command in a Wayland session of its own, weston with its headless backend, and
# ends weston afterwards; the command's exit code is the script's, or 77 (skipped) where weston
# cannot start. Options before the command go to weston, such as --scale=2 for the output.
#
#     on_weston.sh [WESTON_OPTION...] COMMAND...
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/x_server.sh"

unset DISPLAY QT_QPA_PLATFORM SESSION_MANAGER
# Weston 10 and 14 both take the backend by its module's name.
command -v weston >/dev/null || { echo "SKIP: weston is not installed" >&2; exit 77; }
options=()
while [[ "${1:-}" == --* ]]; do
    options+=("$1")
    shift
done
weston --backend=headless-backend.so --socket=weston --idle-time=0 --log="$work/weston.log" "${options[@]}" </dev/null &
started+=($!)
if ! holds_within 20 '[ -S "$work/weston" ]' '! kill -0 "${started[-1]}" 2>/dev/null'; then
    echo "SKIP: weston does not start:" >&2
    cat "$work/weston.log" >&2 || true
    exit 77
fi
export WAYLAND_DISPLAY=weston
"$@"
