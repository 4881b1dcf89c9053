#!/usr/bin/env bash
# The Windows setup and the portable zip under Wine, in a Wine prefix of the test's own, on an X
# server of its own with Openbox, which tests/harness/on_wine.sh gives it:
#   on_wine.sh tst_windows_setup.sh <Mirabund-…-Setup.exe> <Mirabund-…-portable.zip> [read_link.exe]
# First the setup's window title on its first two pages. A silent install as the user: the files,
# the Start-menu shortcut read back through the shell's link interface, the Apps entry, and
# Mirabund started from the shortcut opens its window without an error box; the quiet uninstall,
# run as a batch file runs it, has finished when it returns and leaves the prefix's files and
# registry as before the install.
# Then into a folder with blanks and umlauts, with a desktop shortcut, installed once more over
# itself: a picture of the user's own in its bilder stays when it is removed. Last, the portable
# folder, unpacked, starts in its own folder with its pictures, and from another folder it shows
# the error box, which proves that the check sees one. Without read_link.exe, the test builds it
# with mingw-w64. Exit code 77: a tool is missing.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

[ -f "$1" ] && [ -f "$2" ] || { echo "no $1 or $2: cmake --build <build> --target package makes them" >&2; exit 1; }
setup=$(realpath "$1")
zip=$(realpath "$2")
read_link=${3:-}
for tool in wine xwininfo xprop xdotool import unzip; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done
[ -n "$read_link" ] || command -v x86_64-w64-mingw32-g++-posix >/dev/null ||
    { echo "SKIP: x86_64-w64-mingw32-g++-posix is missing, for read_link.exe"; exit 77; }
[ -n "${WINEPREFIX:-}" ] || { echo "run under tests/harness/on_wine.sh, which gives the test a Wine prefix" >&2; exit 1; }

# For its helpers (fail, wait_for, viewable) and a folder of the test's own; on_wine.sh gave the
# prefix, the home, the X server and Openbox. setup_support.sh: the prefix's snapshots, the Apps
# entry, the shortcuts and the first window.
source "$here/../harness/x_server.sh"
source "$here/setup_support.sh"

if [ -z "$read_link" ]; then
    read_link=$work/read_link.exe
    x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -static -municode "$here/read_link.cpp" -o "$read_link" \
        -lole32 -luuid || fail "read_link.cpp does not build"
fi

user=$(id -un)
# The setup's window is titled "Installation von Mirabund", on the welcome page and on the licence
# page, without the blank that NSIS's pages add: the X window of exactly that title.
setup_window() { xwininfo -root -tree | awk -F' "Installation von Mirabund": ' 'NF == 2 && !found { print $1; found = 1 }' | tr -d ' '; }
(cd "$work" && wine "$setup" >/dev/null 2>&1) &
wait_for "setup titled 'Installation von Mirabund'" '[ -n "$(setup_window)" ]'
window=$(setup_window)
# A page is drawn when two looks at the window, one wait apart, see the same pixels.
page() { import -window "$window" rgb:- 2>/dev/null | md5sum; }
drawn() { local now; now=$(page); [ "$now" = "${last:-}" ] && [ "$now" != "${1:-}" ]; local same=$?; last=$now; return $same; }
wait_for "the welcome page drawn" drawn
welcome=$last
xdotool key --window "$window" Return
wait_for "the licence page" 'drawn "$welcome"'
[ "$(setup_window)" = "$window" ] || fail "on the licence page, the setup is titled $(xprop -id "$window" WM_NAME)"
wine taskkill /f /im "$(basename "$setup")" >/dev/null 2>&1 || true
wineserver -w
# Killed, the setup leaves its helpers in the user's temporary files: the snapshot comes after.
snapshot "$work/before"

# A silent install as the user, into the default folder.
begin=$(date +%s.%N)
wine "$setup" /S || fail "the silent install failed"
wineserver -w
echo "silent install: $(awk -v begin="$begin" -v end="$(date +%s.%N)" 'BEGIN { printf "%.2f", end - begin }') s"
folder=$(windows_path "$WINEPREFIX/drive_c/users/$user/AppData/Local/Programs/Mirabund")
installed=$(unix_path "$folder")
[ -f "$installed/Mirabund.exe" ] && [ -f "$installed/Uninstall.exe" ] || fail "no Mirabund.exe and Uninstall.exe in $folder"
diff <(unzip -Z1 "$zip" | sed -n 's#^Mirabund/bilder/\(.\)#\1#p' | sort) <(ls "$installed/bilder") ||
    fail "the installed bilder are not the zip's"
start_menu=$(windows_path "$WINEPREFIX/drive_c/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs")
check_shortcut "$start_menu\\Mirabund.lnk" "$folder"
[ ! -e "$(unix_path "$(windows_path "$WINEPREFIX/drive_c/users/$user/Desktop")")/Mirabund.lnk" ] ||
    fail "a desktop shortcut that nobody asked for"
for value in "DisplayName=Mirabund" "DisplayIcon=$folder\\Mirabund.exe,0" "Publisher=Lena und Tom Birkholz" \
             "InstallLocation=$folder"; do
    [ "$(apps_value HKCU "${value%%=*}")" = "${value#*=}" ] ||
        fail "Apps entry ${value%%=*} is '$(apps_value HKCU "${value%%=*}")', not '${value#*=}'"
done
grep -qE '^[0-9]\.[0-9]+\.[0-9]+$' <<<"$(apps_value HKCU DisplayVersion)" || fail "Apps entry without a version"
[ $(($(apps_value HKCU EstimatedSize))) -ge $(($(du -sk "$installed" | cut -f1) / 2)) ] || fail "Apps entry without its size"
[ -z "$(apps_value HKLM DisplayName)" ] || fail "installed for all users, not for the user alone"

[ "$(first_window start "$start_menu\\Mirabund.lnk")" = window ] ||
    fail "started from the Start-menu shortcut, Mirabund shows the error box"

[ "$(apps_value HKCU QuietUninstallString)" = \
  "\"C:\\windows\\system32\\cmd.exe\" /c \"\"$folder\\Uninstall.exe\" /CurrentUser /S _?=$folder && del \"$folder\\Uninstall.exe\" && (rd \"$folder\" 2>nul || (call ))\"" ] ||
    fail "the Apps entry's quiet uninstall is '$(apps_value HKCU QuietUninstallString)'"
uninstall HKCU "$folder"
[ -z "$(left_over)" ] || fail "$folder is left when the quiet uninstall returns"
same_as "$work/before" || fail "after the uninstall, the prefix differs from before the install (above)"

# Into a folder of blanks and umlauts, with a desktop shortcut; then over itself.
folder='C:\Schule\Übungen für Kinder\Mirabund'
installed=$(unix_path "$folder")
# /D= comes last and unquoted, as an administrator types it: through cmd, since wine would quote
# an argument with blanks.
cp "$setup" "$work/setup.exe"
wine cmd /c "$(windows_path "$work/setup.exe") /S /Desktop /D=$folder" || fail "the silent install into $folder failed"
wineserver -w
[ -f "$installed/bilder/bild_start_mirabund.bmp" ] || fail "nothing installed into $folder"
check_shortcut "$start_menu\\Mirabund.lnk" "$folder"
desktop=$(windows_path "$WINEPREFIX/drive_c/users/$user/Desktop")
check_shortcut "$desktop\\Mirabund.lnk" "$folder"
[ "$(first_window start "$desktop\\Mirabund.lnk")" = window ] ||
    fail "started from the desktop shortcut in $folder, Mirabund shows the error box"
cp "$installed/bilder/fzb_03_blau.bmp" "$installed/bilder/eigene_drei.bmp"
wine "$setup" /S || fail "installing over the installed version failed"
wineserver -w
[ -f "$installed/Mirabund.exe" ] || fail "installed over itself, Mirabund is gone from $folder"
check_shortcut "$desktop\\Mirabund.lnk" "$folder"
uninstall HKCU "$folder"
[ "$(left_over)" = "$folder\bilder"$'\n'"$folder\bilder\eigene_drei.bmp" ] ||
    fail "when the quiet uninstall returns, $folder holds more than the user's own picture: $(left_over)"
[ "$(cd "$WINEPREFIX/drive_c/Schule" && find . | LC_ALL=C sort | paste -sd' ')" = \
  ". ./Übungen für Kinder ./Übungen für Kinder/Mirabund ./Übungen für Kinder/Mirabund/bilder ./Übungen für Kinder/Mirabund/bilder/eigene_drei.bmp" ] ||
    fail "the uninstall removed the user's own picture, or left more than it"
same_as "$work/before" '^. ./Schule' || fail "after the second uninstall, the prefix differs from before (above)"

# For all users, as an administrator asks for it (Wine's user is one).
wine "$setup" /S /AllUsers || fail "the silent install for all users failed"
wineserver -w
[ -f "$WINEPREFIX/drive_c/Program Files/Mirabund/Mirabund.exe" ] || fail "for all users, nothing in Program Files"
check_shortcut "$(windows_path "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs")\\Mirabund.lnk" \
    'C:\Program Files\Mirabund'
[ -z "$(apps_value HKCU DisplayName)" ] && [ "$(apps_value HKLM DisplayName)" = Mirabund ] ||
    fail "for all users, the Apps entry is not the machine's"
uninstall HKLM 'C:\Program Files\Mirabund'
[ -z "$(left_over)" ] || fail "the uninstall for all users left files"
same_as "$work/before" '^. ./Schule' || fail "after the uninstall for all users, the prefix differs from before (above)"

# The portable folder, unpacked onto "a USB stick" and started in its own folder, as Explorer does.
stick="$WINEPREFIX/drive_c/USB-Stick Schüler"
mkdir -p "$stick"
unzip -q "$zip" -d "$stick"
[ "$(cd "$stick" && find . -maxdepth 2 | LC_ALL=C sort | paste -sd' ')" = ". ./Mirabund ./Mirabund/Mirabund.exe ./Mirabund/bilder" ] ||
    fail "the zip does not hold Mirabund\\Mirabund.exe and Mirabund\\bilder\\ alone"
portable=$(windows_path "$stick/Mirabund")
[ "$(first_window start /d "$portable" "$portable\\Mirabund.exe")" = window ] ||
    fail "started in the portable folder, Mirabund shows the error box"
[ "$(first_window start /d "$(windows_path "$stick")" "$portable\\Mirabund.exe")" = "error box" ] ||
    fail "started outside its folder, Mirabund shows no error box: the check sees none"
echo "PASS"
