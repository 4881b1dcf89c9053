#!/usr/bin/env bash
# Installs Mirabund into a temporary prefix, validates its menu entry and metainfo, and starts
# it as the menu does, on an X server of its own: the window must open without an error box.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/x_server.sh"

build=$1

# Starts the installed program in folder $1.
start_in() {
    (cd "$1" && exec "$program") &
    app=$!
    started+=("$app")
    wait_for "window" '[ "$(viewable Mirabund)" -gt 0 ] || [ "$(viewable mirabund)" -gt 0 ]'
}

for tool in Xvfb xwininfo desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || fail "$tool is missing; bash scripts/test installs it"
done

cmake --install "$build" --prefix "$work/usr" >/dev/null

entry=$(echo "$work"/usr/share/applications/*.desktop)
id=$(basename "$entry" .desktop)
desktop-file-validate "$entry" || fail "desktop-file-validate $entry"
appstreamcli validate-tree --no-net "$work" || fail "appstreamcli validate-tree"
for icon in 32x32/apps/$id.png scalable/apps/$id.svg; do
    [ -s "$work/usr/share/icons/hicolor/$icon" ] || fail "no icon $icon"
done
diff <(ls "$build/bilder") <(ls "$work/usr/share/mirabund/bilder") || fail "pictures not installed"

program=$(sed -n 's/^Exec="\(.*\)"$/\1/p' "$entry")
folder=$(sed -n 's/^Path=//p' "$entry")
[ "$program" = "$work/usr/bin/mirabund" ] || fail "Exec names '$program'"
[ "$folder" = "$work/usr/share/mirabund" ] || fail "Path names '$folder'"

start_x_server
export QT_QPA_PLATFORM=xcb

start_in "$folder"
[ "$(viewable Mirabund)" -eq 1 ] && [ "$(viewable mirabund)" -eq 0 ] ||
    fail "started from $folder, the window did not open alone"
kill "$app"
wait "$app" || true

# Away from bilder/ the same check has to see the error box, or it proves nothing.
start_in "$work"
[ "$(viewable mirabund)" -eq 1 ] || fail "started from $work, no error box"
