#!/usr/bin/env bash
# The Windows setup and the portable zip under Wine, in a Wine prefix of the test's own, on an X
# server of its own with Openbox, which tests/harness/on_wine.sh gives it:
#   on_wine.sh tst_windows_setup.sh <Mirabund-…-Setup.exe> <Mirabund-…-portable.zip> [read_link.exe]
# A silent install as the user: the files, the Start-menu shortcut read back through the shell's
# link interface, the Apps entry, and Mirabund started from the shortcut opens its window without
# an error box; a silent uninstall leaves the prefix's files and registry as before the install.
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
for tool in wine xwininfo xprop unzip; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done
[ -n "$read_link" ] || command -v x86_64-w64-mingw32-g++-posix >/dev/null ||
    { echo "SKIP: x86_64-w64-mingw32-g++-posix is missing, for read_link.exe"; exit 77; }
[ -n "${WINEPREFIX:-}" ] || { echo "run under tests/harness/on_wine.sh, which gives the test a Wine prefix" >&2; exit 1; }

# For its helpers (fail, wait_for, viewable) and a folder of the test's own; on_wine.sh gave the
# prefix, the home, the X server and Openbox.
source "$here/../harness/x_server.sh"

if [ -z "$read_link" ]; then
    read_link=$work/read_link.exe
    x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -static -municode "$here/read_link.cpp" -o "$read_link" \
        -lole32 -luuid || fail "read_link.cpp does not build"
fi

windows_path() { winepath -w "$1" 2>/dev/null | tr -d '\r'; }
unix_path() { winepath -u "$1" 2>/dev/null | tr -d '\r'; }
# A value of the Apps entry under the registry root $1 (HKCU, HKLM): a text as it stands, a number
# as 0x…, nothing where there is none. Exported, since reg query speaks the console's code page.
apps_value() {
    wine reg export "$1\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Mirabund" "$work/apps.reg" /y \
        >/dev/null 2>&1 || return 0
    iconv -f UTF-16LE -t UTF-8 "$work/apps.reg" | tr -d '\r' | awk -v name="\"$2\"=" '
        index($0, name) == 1 {
            value = substr($0, length(name) + 1)
            if (value ~ /^dword:/) { print "0x" substr(value, 7); next }
            value = substr(value, 2, length(value) - 2)
            gsub(/\\\\/, "\001", value); gsub(/\\"/, "\"", value); gsub(/\001/, "\\", value)
            print value
        }'
}

# What the prefix holds, its files and its registry, into the folder $1. Left out are the user's
# temporary files: an NSIS uninstaller runs from a copy of itself there, so that it can remove its
# own file, and that copy stays until Windows empties the folder. Left out of the registry is what
# Wine writes anew whenever a program starts: the device classes of the display adapters and
# monitors, which its display driver fills, and HKLM\HARDWARE, which Windows too makes anew at
# every start (Wine puts each processor's present clock there, "~MHz"). Registry keys are
# compared in upper case, as Windows compares them: Wine spells the last one "Hardware".
snapshot() {
    mkdir -p "$1"
    wineserver -w
    (cd "$WINEPREFIX/drive_c" && find . -path "./users/$user/Temp" -prune -o -path "./users/$user/AppData/Local/Temp" -prune \
         -o -printf '%y %p\n' | LC_ALL=C sort) >"$1/files"
    for root in HKCU HKLM; do
        wine reg export "$root" "$1/$root.reg" /y >/dev/null 2>&1 || fail "reg export $root"
        iconv -f UTF-16LE -t UTF-8 "$1/$root.reg" | tr -d '\r' |
            awk '/^\[/ { key = toupper($0) } key !~ /CONTROL\\CLASS\\\{4D36E96[8E]-E325-11CE-BFC1-08002BE10318\}|^\[HKEY_LOCAL_MACHINE\\HARDWARE\\/' >"$1/$root.txt"
    done
    wineserver -w
}

# Whether the prefix's files and registry are as the snapshot $1 holds them, but for the lines of
# the files list that match $2; else what differs. The user's folder for programs,
# %LOCALAPPDATA%\Programs, which Windows keeps as one of its known folders, stays once made.
same_as() {
    snapshot "$work/now"
    local except="^d ./users/$user/AppData/Local/Programs\$${2:+\|$2}"
    diff <(grep -v -e "$except" "$1/files") <(grep -v -e "$except" "$work/now/files") &&
        diff "$1/HKCU.txt" "$work/now/HKCU.txt" && diff "$1/HKLM.txt" "$work/now/HKLM.txt"
}

# Starts the Windows command line $@ and judges the first window titled "Mirabund": the exercise
# window (at least 400 pixels high), alone, or else the error box. Prints "window" or
# "error box", and ends the program. Wine starts in a folder without bilder, so that only the
# working directory that the command gives can lead the program to its pictures.
first_window() {
    (cd "$work" && wine "$@" >/dev/null 2>&1) &
    wait_for "window titled Mirabund" '[ -n "$(viewable Mirabund)" ]'
    sleep 1
    local windows height
    windows=$(viewable Mirabund)
    height=$(xwininfo -id "$(head -1 <<<"$windows")" | awk '/Height:/ { print $2 }')
    if [ "$(wc -l <<<"$windows")" -eq 1 ] && [ "$height" -ge 400 ]; then echo window; else echo "error box"; fi
    wine taskkill /f /im Mirabund.exe >/dev/null 2>&1 || true
    wineserver -w
}

# The shortcut $1 (a Windows path) read back: it starts $2\Mirabund.exe in $2, with its icon.
check_shortcut() {
    local link
    link=$(wine "$read_link" "$1" 2>/dev/null | tr -d '\r') || fail "read_link cannot read $1"
    [ "$link" = "$(printf 'target=%s\ndirectory=%s\nicon=%s,0\narguments=' "$2\\Mirabund.exe" "$2" "$2\\Mirabund.exe")" ] ||
        fail "the shortcut $1 reads back as: $link"
}

# Runs the Apps entry's quiet uninstall under the root $1 (HKCU if not given), "C:\...\Uninstall.exe"
# and its options, as Windows does.
uninstall() {
    local command
    command=$(apps_value "${1:-HKCU}" QuietUninstallString)
    [[ $command =~ ^\"([^\"]+)\"\ (.*)$ ]] || fail "no quiet uninstall in the Apps entry: '$command'"
    # shellcheck disable=SC2086 # the options are words
    wine "${BASH_REMATCH[1]}" ${BASH_REMATCH[2]} || fail "the silent uninstall failed"
    wineserver -w
}

user=$(id -un)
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
             "InstallLocation=$folder" "QuietUninstallString=\"$folder\\Uninstall.exe\" /CurrentUser /S"; do
    [ "$(apps_value HKCU "${value%%=*}")" = "${value#*=}" ] ||
        fail "Apps entry ${value%%=*} is '$(apps_value HKCU "${value%%=*}")', not '${value#*=}'"
done
grep -qE '^[0-9]\.[0-9]+\.[0-9]+$' <<<"$(apps_value HKCU DisplayVersion)" || fail "Apps entry without a version"
[ $(($(apps_value HKCU EstimatedSize))) -ge $(($(du -sk "$installed" | cut -f1) / 2)) ] || fail "Apps entry without its size"
[ -z "$(apps_value HKLM DisplayName)" ] || fail "installed for all users, not for the user alone"

[ "$(first_window start "$start_menu\\Mirabund.lnk")" = window ] ||
    fail "started from the Start-menu shortcut, Mirabund shows the error box"

uninstall
[ ! -e "$installed" ] || fail "$folder is left after the uninstall"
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
uninstall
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
uninstall HKLM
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
