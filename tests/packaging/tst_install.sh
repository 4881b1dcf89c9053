#!/usr/bin/env bash
# Installs Mirabund into a temporary prefix, validates its menu entry and metainfo, and starts
# it as the menu does, on an X server of its own: the window must open without an error box,
# and the launcher takes ~/Mirabund/bilder when it exists.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../harness/x_server.sh"

build=$1

# Starts the installed program through the menu entry's launcher, with $1 as home folder.
start_with_home() {
    mkdir -p "$1"
    HOME=$1 "$launcher" &
    app=$!
    started+=("$app")
    wait_for "window" '[ -n "$(viewable Mirabund)" ] || [ -n "$(viewable mirabund)" ]'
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
[ -s "$work/usr/share/man/man1/mirabund.1" ] || fail "no manual page"
diff <(ls "$build/bilder") <(ls "$work/usr/share/mirabund/bilder") || fail "pictures not installed"

launcher=$(sed -n 's/^Exec="\(.*\)"$/\1/p' "$entry")
[ "$launcher" = "$work/usr/libexec/mirabund/start" ] || fail "Exec names '$launcher'"
grep -qF "$work/usr/bin/mirabund" "$launcher" && grep -qF "$work/usr/share/mirabund" "$launcher" ||
    fail "the launcher names another program or folder than the installed ones"

start_x_server
export QT_QPA_PLATFORM=xcb

start_with_home "$work/home"
[ "$(viewable Mirabund | wc -l)" -eq 1 ] && [ -z "$(viewable mirabund)" ] ||
    fail "started with the installed pictures, the window did not open alone"
kill "$app"
wait "$app" || true

# An empty ~/Mirabund/bilder is taken all the same, and costs the error box for the start
# picture; the same check has to see that box, or it proves nothing.
mkdir -p "$work/own/Mirabund/bilder"
start_with_home "$work/own"
[ "$(viewable mirabund | wc -l)" -eq 1 ] || fail "started with an empty ~/Mirabund/bilder, no error box"
