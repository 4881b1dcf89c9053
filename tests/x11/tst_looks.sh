#!/usr/bin/env bash
# One row of the table of looks: on an X server of its own with Openbox, at 1920 x 1080, the
# desktop's colour scheme and style are set up as a family's desktop has them, and tst_looks
# checks both windows and the error box under them, at 96 and at 144 dpi. The screenshots go to
# BUILD_DIR/looks/ROW/DPIdpi/.
#
#     tst_looks.sh ROW BUILD_DIR
#
# ROW is one of
#   light, dark                  Qt's own palette through qt6ct: Fusion's light one, "darker"
#   white_on_black, black_on_white   high-contrast palettes through qt6ct
#   kdeglobals_breeze_dark       Plasma 5's Breeze Dark, read from kdeglobals by Qt's KDE theme
#                                (where plasma-integration is installed, by that)
#   adwaita_dark                 GNOME's GTK theme Adwaita-dark through qt6-gtk-platformtheme
#   plasma_breeze, plasma_breeze_dark   KDE Plasma 6: plasma-integration with the Breeze style
#
# Exits with 77 (skipped) where the row's platform theme or style is not installed; in CI, where
# everything is, that fails. The Plasma 6 rows exist only where Qt is new enough for Plasma 6.
set -euo pipefail

row=$1 build=$(cd "$2" && pwd)
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/../harness/x_server.sh"

skip() {
    echo "SKIP: $*" >&2
    exit 77
}

# The Qt 6 plugin $1 (for example platformthemes/libqt6ct.so), wherever the release keeps it.
has_plugin() {
    compgen -G "/usr/lib/*/qt6/plugins/$1" >/dev/null || compgen -G "/usr/lib/qt6/plugins/$1" >/dev/null
}

# A theme plugin missing where CI has installed everything is a failure, not a skip.
needs_plugin() {
    has_plugin "$1" && return
    [ "${CI:-}" = true ] && fail "$1 is missing ($2 is in scripts/common.sh)"
    skip "$1 is not installed (Debian: $2)"
}

start_x_server 1920x1080
unset SESSION_MANAGER
export QT_QPA_PLATFORM=xcb
unset QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE XDG_CURRENT_DESKTOP KDE_SESSION_VERSION GTK_THEME

# A qt6ct palette: the colours of QPalette's roles from WindowText to PlaceholderText, in its order.
qt6ct_scheme() {
    local colours=$1
    mkdir -p "$XDG_CONFIG_HOME/qt6ct"
    printf '[ColorScheme]\nactive_colors=%s\ninactive_colors=%s\ndisabled_colors=%s\n' "$colours" "$colours" \
        "$colours" >"$XDG_CONFIG_HOME/qt6ct/scheme.conf"
    qt6ct_settings "$XDG_CONFIG_HOME/qt6ct/scheme.conf"
}

qt6ct_settings() {
    needs_plugin platformthemes/libqt6ct.so qt6ct
    mkdir -p "$XDG_CONFIG_HOME/qt6ct"
    printf '[Appearance]\ncolor_scheme_path=%s\ncustom_palette=%s\nstyle=Fusion\n' "${1:-}" \
        "$([ -n "${1:-}" ] && echo true || echo false)" >"$XDG_CONFIG_HOME/qt6ct/qt6ct.conf"
    export QT_QPA_PLATFORMTHEME=qt6ct
}

# KDE's settings with the colour scheme $1 and the Breeze style, as Plasma writes them.
kdeglobals() {
    cp "/usr/share/color-schemes/$1.colors" "$XDG_CONFIG_HOME/kdeglobals" \
        || fail "no colour scheme $1 (Debian: kde-style-breeze)"
    printf '\n[General]\nColorScheme=%s\n\n[KDE]\nwidgetStyle=Breeze\n' "$1" >>"$XDG_CONFIG_HOME/kdeglobals"
    export XDG_CURRENT_DESKTOP=KDE
}

case $row in
light) qt6ct_settings ;;
dark) qt6ct_settings /usr/share/qt6ct/colors/darker.conf ;;
white_on_black)
    qt6ct_scheme '#ffffffff, #ff000000, #ffffffff, #ffc0c0c0, #ffffffff, #ffc0c0c0, #ffffffff, #ffffffff, #ffffffff, #ff000000, #ff000000, #ff000000, #ff00ffff, #ff000000, #ffffff00, #ff00ff00, #ff000000, #ff000000, #ff000000, #ffffffff, #ffc0c0c0'
    ;;
black_on_white)
    qt6ct_scheme '#ff000000, #ffffffff, #ffffffff, #ff808080, #ff000000, #ff808080, #ff000000, #ff000000, #ff000000, #ffffffff, #ffffffff, #ff000000, #ff000080, #ffffffff, #ff0000ff, #ff800080, #ffffffff, #ffffffff, #ffffffff, #ff000000, #ff404040'
    ;;
kdeglobals_breeze_dark)
    kdeglobals BreezeDark
    export KDE_SESSION_VERSION=5
    ;;
adwaita_dark)
    needs_plugin platformthemes/libqgtk3.so qt6-gtk-platformtheme
    export QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark
    ;;
plasma_breeze | plasma_breeze_dark)
    needs_plugin platformthemes/KDEPlasmaPlatformTheme6.so plasma-integration
    needs_plugin styles/breeze6.so kde-style-breeze
    if [ "$row" = plasma_breeze ]; then kdeglobals BreezeLight; else kdeglobals BreezeDark; fi
    export KDE_SESSION_VERSION=6 QT_QPA_PLATFORMTHEME=kde
    ;;
*) fail "unknown row $row" ;;
esac

openbox --sm-disable >/dev/null 2>&1 &
started+=($!)
wait_for "window manager" 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"'

status=0
for dpi in 96 144; do
    echo "Xft.dpi: $dpi" | xrdb -nocpp -merge
    echo "=== $row, $dpi dpi"
    MIRABUND_SHOTS="$build/looks/$row/${dpi}dpi" "$build/tests/tst_looks" || status=1
done
exit $status
