#!/usr/bin/env bash
# Packs the build into a .deb, installs it with apt on this system, starts the program as its
# menu entry does on an X server of its own, and removes the package again. Needs root; CI
# runs it after the tests, on each Debian release.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/x_server.sh"

build=$(cd "$1" && pwd)
[ "$(id -u)" -eq 0 ] || fail "needs root to install the package"

(cd "$build" && cpack -G DEB >/dev/null) || fail "cpack"
deb=$(ls "$build"/mirabund_*.deb)
trap 'stop_all; apt-get purge -y mirabund >/dev/null 2>&1 || true' EXIT
DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$deb" >/dev/null \
    || fail "apt-get install $deb"

entry=/usr/share/applications/example.rechenzwerge.Mirabund.desktop
[ -f "$entry" ] || fail "no menu entry $entry"
folder=$(sed -n 's/^Path=//p' "$entry")

start_x_server
(cd "$folder" && exec /usr/bin/mirabund) >"$work/output" 2>&1 &
started+=($!)
wait_for "window from the package" '[ "$(viewable Mirabund)" -gt 0 ]'
# An error box would be a window named after the program file.
[ "$(viewable mirabund)" -eq 0 ] || fail "the installed program showed an error box"
echo "tst_deb: $(basename "$deb") installed, and its program opened its window"
