#!/usr/bin/env bash
# Checks the Debian packages as a user gets them: lintian finds nothing to warn about, apt
# installs them, the program is hardened, and the menu entry starts it for a plain user, with the
# user's own pictures in ~/Mirabund/bilder and with the installed ones otherwise; then they are
# purged.
#   sudo bash tests/packaging/tst_deb.sh [mirabund_*.deb mirabund-data_*.deb]
# Without package files it builds them with scripts/package. Needs root to install.
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/../../scripts/common.sh"
source "$here/../harness/x_server.sh"

[ "$(id -u)" -eq 0 ] || fail "needs root to install the package"
install_missing "${test_packages[@]}" "${package_test_packages[@]}"
if [ $# -gt 0 ]; then
    mapfile -t debs < <(realpath "$@")
else
    bash "$top/scripts/package"
    debs=("$top"/dist/mirabund_*.deb "$top"/dist/mirabund-data_*.deb)
fi
names="${debs[*]##*/}"

# Lintian's tags of severity error and warning; informational ones are shown, not failed.
lintian --display-info --fail-on error,warning "${debs[@]}" || fail "lintian on $names"

trap 'stop_all; apt-get purge -y mirabund mirabund-data >/dev/null 2>&1 || true' EXIT
DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${debs[@]}" >/dev/null \
    || fail "apt-get install $names"

for file in /usr/share/doc/mirabund/copyright /usr/share/doc/mirabund/changelog.gz \
            /usr/share/man/man1/mirabund.1.gz; do
    [ -s "$file" ] || fail "the package has no $file"
done
# The protections that hardening=+all gives on every release. The further lines of
# hardening-check differ between releases and guess from the machine code, so they are shown only.
checks=$(hardening-check /usr/bin/mirabund || true)
echo "$checks"
for check in "Position Independent Executable" "Stack protected" "Fortify Source functions" \
             "Read-only relocations" "Immediate binding"; do
    grep -q "^ $check: yes" <<<"$checks" || fail "hardening-check: no '$check'"
done

entry=/usr/share/applications/example.rechenzwerge.Mirabund.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate $entry"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
launcher=${exec_line//\"/}
[ -x "$launcher" ] || fail "the menu entry's Exec line '$exec_line' names no program"

# A plain user with a home folder of its own; Xvfb lets every local user in.
chmod 711 "$work"
home=$work/home
install -d -o nobody "$home" "$work/run"

# Starts the program as the menu does, for that user, and waits for its window.
start_from_menu() {
    runuser -u nobody -- env HOME="$home" XDG_RUNTIME_DIR="$work/run" DISPLAY="$DISPLAY" \
        QT_QPA_PLATFORM=xcb "$launcher" >"$work/output" 2>&1 &
    app=$!
    started+=("$app")
    wait_for "window" 'window=$(viewable Mirabund); [ -n "$window" ]'
}

# How many of the window's pixels have the colour $1, as #RRGGBB.
pixels() {
    import -window "$window" -depth 8 -format %c histogram:info:- 2>/dev/null |
        awk -v colour="$1" '$3 == colour { sub(":", "", $1); n += $1 } END { print n + 0 }'
}

# Waits until the start picture shown is the one whose main colour is $1, checks that the
# colour $2 of the other one is absent and that no error box came, and closes the program.
shows_start_picture() {
    colour=$1
    wait_for "start picture in $3" '[ "$(pixels "$colour")" -gt 20000 ]'
    [ "$(pixels "$2")" -eq 0 ] || fail "with the pictures of $3, the other start picture showed"
    [ -z "$(viewable mirabund)" ] || fail "an error box opened with the pictures of $3"
    kill "$app"
    wait "$app" || true
}

# The installed start picture is mostly this pale blue; the user's own one is magenta.
installed=#F4F9FF own=#FF00FF
start_x_server

# A ~/Mirabund with the pictures but without a bilder folder is no picture folder.
install -d -o nobody "$home/Mirabund"
cp /usr/share/mirabund/bilder/*.bmp "$home/Mirabund/"
start_from_menu
shows_start_picture "$installed" "$own" /usr/share/mirabund

cp -r /usr/share/mirabund/bilder "$home/Mirabund/"
convert /usr/share/mirabund/bilder/bild_start_mirabund.bmp -fill "$own" -colorize 100 \
    "BMP3:$home/Mirabund/bilder/bild_start_mirabund.bmp"
chown -R nobody "$home/Mirabund"
start_from_menu
shows_start_picture "$own" "$installed" "~/Mirabund/bilder"

echo "tst_deb: $names passed lintian, installed, and started from its menu entry" \
     "with the installed and with the user's own pictures"
