#!/usr/bin/env bash
# The Windows Installer package under Wine's msiexec, in a Wine prefix of the test's own, on an X
# server of its own with Openbox, which tests/harness/on_wine.sh gives it:
#   on_wine.sh tst_windows_msi.sh SCENARIO <Mirabund-x.y.z.msi> <msi_settings.cmake> <staged folder>
#              <read_link.exe> [<Mirabund-x.y.z-Setup.exe>]
# Every msiexec runs as a school's batch file runs it, `start /wait msiexec … /qn`, and the batch
# file's next line finds the work done. SCENARIO is one of:
#   install       the files, the Start-menu shortcut with the installation folder as its working
#                 directory, the Apps entry; Mirabund started through the shortcut opens its window
#                 with its pictures; the uninstall leaves the prefix as before but for a picture
#                 of the user's own, which stays with its folders.
#   upgrade       an older build, packed from the same files as version 0.9.0 with one file more,
#                 is replaced in place: one Apps entry, the new version, the old file gone, the
#                 user's picture kept; with Mirabund open, too; the older package is refused
#                 then; the uninstall leaves nothing.
#   beside_setup  the setup's per-user installation stays as it is when the package comes and
#                 goes; each has its own Apps entry and shortcut.
# Exit code 77: a tool is missing.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

scenario=$1
msi=$(realpath "$2")
settings=$(realpath "$3")
staged=$(realpath "$4")
read_link=$(realpath "$5")
setup=${6:+$(realpath "$6")}
for tool in wine xwininfo msiinfo cmake; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done
[ -n "${WINEPREFIX:-}" ] || { echo "run under tests/harness/on_wine.sh, which gives the test a Wine prefix" >&2; exit 1; }

source "$here/../harness/x_server.sh"
source "$here/setup_support.sh"
user=$(id -un)

folder='C:\Program Files\Mirabund'
installed=$(unix_path "$folder")
cp "$msi" "$work/Mirabund.msi"

# A package's product code, the name of its Apps entry.
product_code() { msiinfo export "$1" Property | tr -d '\r' | awk '$1 == "ProductCode" { print $2 }'; }

# Runs msiexec with the arguments $@ from a batch file, `start /wait`, as a school's script does;
# the batch file notes the exit code and, on its next line, whether Mirabund.exe is there. Prints
# "<code> <there|gone>".
msiexec_in_batch() {
    local here_now
    here_now=$(windows_path "$work")
    # Named other than msiexec: cmd would find the batch file itself before the program.
    printf '%s\r\n' '@echo off' 'start /wait msiexec %*' "echo %ERRORLEVEL%> \"$here_now\\code.txt\"" \
        "if exist \"$folder\\Mirabund.exe\" (echo there> \"$here_now\\file.txt\") else (echo gone> \"$here_now\\file.txt\")" \
        >"$work/deploy.bat"
    rm -f "$work/code.txt" "$work/file.txt"
    (cd "$work" && wine cmd /c deploy.bat "$@" >/dev/null 2>&1) || true
    echo "$(tr -d '\r ' <"$work/code.txt") $(tr -d '\r ' <"$work/file.txt")"
}

# Wine ignores ALLUSERS for the Start menu: the all-users shortcut lands in the user's own.
shortcut() {
    local common user_own
    common=$(windows_path "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs")\\Mirabund.lnk
    user_own=$(windows_path "$WINEPREFIX/drive_c/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs")\\Mirabund.lnk
    if [ -e "$(unix_path "$common")" ]; then echo "$common"; else echo "$user_own"; fi
}


# How many entries under "Apps" are named Mirabund, the machine's and the user's.
apps_entries() {
    local root
    for root in HKLM HKCU; do
        wine reg export "$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall" "$work/entries.reg" /y >/dev/null 2>&1 &&
            iconv -f UTF-16LE -t UTF-8 "$work/entries.reg" | tr -d '\r'
    done | grep -cx '"DisplayName"="Mirabund"' || true
}

# The files of the staged installation, one relative path a line, sorted.
files_of() { (cd "$1" && find . -type f | LC_ALL=C sort); }

# What the package installed: the staged files in %ProgramFiles%\Mirabund (and no more, but for a
# picture of the user's own), the shortcut that
# starts Mirabund there (its icon left to the program's own), and the Apps entry of the version $1.
check_installed() {
    diff <(files_of "$staged") <(files_of "$installed" | grep -vxF ./bilder/eigene_drei.bmp) ||
        fail "the installed files are not the staged ones (above)"
    local link
    link=$(wine "$read_link" "$(shortcut)" 2>/dev/null | tr -d '\r') || fail "no Start-menu shortcut"
    [ "$link" = "$(printf 'target=%s\ndirectory=%s\\\nicon=,0\narguments=' "$folder\\Mirabund.exe" "$folder")" ] ||
        fail "the shortcut reads back as: $link"
    for value in "DisplayName=Mirabund" "DisplayVersion=$1" "Publisher=Lena und Tom Birkholz" "InstallLocation=$folder\\"; do
        [ "$(apps_value HKLM "${value%%=*}" "$code")" = "${value#*=}" ] ||
            fail "Apps entry ${value%%=*} is '$(apps_value HKLM "${value%%=*}" "$code")', not '${value#*=}'"
    done
}

# The Windows Installer keeps its own folder, C:\windows\Installer, once made.
installer_folder='^d ./windows/Installer$'
# After the uninstall: the prefix as before, but for the files list's lines that match $1.
check_removed() {
    same_as "$work/before" "$installer_folder${1:+\|$1}" || fail "after the uninstall, the prefix differs from before (above)"
}

snapshot "$work/before"
code=$(product_code "$work/Mirabund.msi")
case $scenario in
install)
    [ "$(msiexec_in_batch /i "$(windows_path "$work/Mirabund.msi")" /qn)" = "0 there" ] ||
        fail "the silent install did not end with code 0 and Mirabund.exe in place"
    check_installed "$(msiinfo export "$msi" Property | tr -d '\r' | awk '$1 == "ProductVersion" { print $2 }')"
    [ "$(first_window start "$(shortcut)")" = window ] ||
        fail "started from the Start-menu shortcut, Mirabund shows the error box"
    cp "$installed/bilder/fzb_03_blau.bmp" "$installed/bilder/eigene_drei.bmp"
    [ "$(msiexec_in_batch /x "$code" /qn)" = "0 gone" ] ||
        fail "the silent uninstall did not end with code 0 and Mirabund.exe gone"
    [ "$(cd "$installed" && find . | LC_ALL=C sort | paste -sd' ')" = ". ./bilder ./bilder/eigene_drei.bmp" ] ||
        fail "the uninstall removed the user's own picture, or left more than it"
    check_removed '^. ./Program Files/Mirabund'
    ;;
upgrade)
    # The older build: the same files packed as 0.9.0, with one file that the newer one lacks.
    mkdir "$work/older"
    cp -r "$staged" "$work/older/staged"
    cp "$staged/bilder/fzb_03_blau.bmp" "$work/older/staged/bilder/nur_in_0.9.0.bmp"
    cmake -DSETTINGS="$settings" -DSTAGED="$work/older/staged" -DVERSION=0.9.0 -DOUTPUT="$work/Mirabund-0.9.0.msi" \
        -P "$here/../../packaging/windows/msi.cmake" >/dev/null || fail "the older package does not build"
    older=$(product_code "$work/Mirabund-0.9.0.msi")
    [ "$older" != "$code" ] || fail "the older package has the newer one's product code"
    [ "$(msiexec_in_batch /i "$(windows_path "$work/Mirabund-0.9.0.msi")" /qn)" = "0 there" ] ||
        fail "the older package did not install"
    cp "$installed/bilder/fzb_03_blau.bmp" "$installed/bilder/eigene_drei.bmp"
    # Mirabund open meanwhile: the upgrade goes on, replaces the files, and leaves the open program
    # running until it is closed (Windows would ask it to close, through its Restart Manager).
    (cd "$work" && wine start "$(shortcut)" >/dev/null 2>&1) &
    wait_for "window titled Mirabund" '[ -n "$(viewable Mirabund)" ]'
    [ "$(msiexec_in_batch /i "$(windows_path "$work/Mirabund.msi")" /qn)" = "0 there" ] ||
        fail "the upgrade with Mirabund open did not end with code 0 and Mirabund.exe in place"
    [ -n "$(viewable Mirabund)" ] || fail "the upgrade ended the open Mirabund"
    wine taskkill /f /im Mirabund.exe >/dev/null 2>&1 || true
    wineserver -w
    [ -z "$(apps_value HKLM DisplayName "$older")" ] || fail "the older version's Apps entry is still there"
    [ "$(apps_entries)" -eq 1 ] || fail "$(apps_entries) Apps entries after the upgrade, not one"
    [ -f "$installed/bilder/eigene_drei.bmp" ] || fail "the upgrade removed the user's own picture"
    check_installed "$(msiinfo export "$msi" Property | tr -d '\r' | awk '$1 == "ProductVersion" { print $2 }')"
    # An older package is refused, and leaves the newer in place.
    [ "$(msiexec_in_batch /i "$(windows_path "$work/Mirabund-0.9.0.msi")" /qn)" = "1603 there" ] ||
        fail "the older package was not refused over the newer with code 1603"
    [ "$(apps_entries)" -eq 1 ] || fail "$(apps_entries) Apps entries after the refused downgrade, not one"
    [ "$(first_window start "$(shortcut)")" = window ] || fail "after the upgrade, Mirabund shows the error box"
    [ "$(msiexec_in_batch /x "$code" /qn)" = "0 gone" ] || fail "the silent uninstall failed"
    check_removed '^. ./Program Files/Mirabund'
    ;;
beside_setup)
    # The setup's installation for the user and the package's for the machine are two of their
    # own, with an Apps entry each; one goes and leaves the other as it was. (Under Wine, the
    # package's shortcut lands on the setup's, in the user's Start menu; on Windows they are two.)
    wine "$setup" /S || fail "the setup's silent install failed"
    wineserver -w
    own=$WINEPREFIX/drive_c/users/$user/AppData/Local/Programs/Mirabund
    (cd "$own" && find . | LC_ALL=C sort) >"$work/own"
    [ "$(msiexec_in_batch /i "$(windows_path "$work/Mirabund.msi")" /qn)" = "0 there" ] ||
        fail "the package did not install beside the setup's installation"
    [ "$(apps_entries)" -eq 2 ] || fail "$(apps_entries) Apps entries, not the setup's and the package's"
    [ "$(msiexec_in_batch /x "$code" /qn)" = "0 gone" ] || fail "the package's silent uninstall failed"
    diff "$work/own" <(cd "$own" && find . | LC_ALL=C sort) || fail "the package changed the setup's installation"
    [ "$(apps_value HKCU DisplayName)" = Mirabund ] || fail "the package took the setup's Apps entry"
    [ "$(first_window start /d "$(windows_path "$own")" "$(windows_path "$own/Mirabund.exe")")" = window ] ||
        fail "the setup's Mirabund shows the error box"
    uninstall HKCU "$(windows_path "$own")"
    [ -z "$(left_over)" ] || fail "the setup's quiet uninstall left files"
    check_removed
    ;;
*) fail "no scenario $scenario" ;;
esac
echo PASS
