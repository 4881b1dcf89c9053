# Shared by the rows of the setup and the MSI under Wine, sourced after tests/harness/x_server.sh
# (fail, wait_for, viewable, $work) in a prefix that tests/harness/on_wine.sh gave; $read_link is
# read_link.exe, $user the user's name.

windows_path() { winepath -w "$1" 2>/dev/null | tr -d '\r'; }
unix_path() { winepath -u "$1" 2>/dev/null | tr -d '\r'; }
# A value $2 of the Apps entry $3 (Mirabund if not given; a Windows Installer package's is its
# product code) under the registry root $1 (HKCU, HKLM): a text as it stands, a number as 0x…,
# nothing where there is none. Exported, since reg query speaks the console's code page.
apps_value() {
    wine reg export "$1\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\${3:-Mirabund}" "$work/apps.reg" /y \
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

# What the prefix holds, its files and its registry, into the folder $1, the user's temporary files
# included (the setup's quiet uninstall leaves no copy of itself there). Left out of the registry
# is what Wine writes anew whenever a program starts: the device classes of the display adapters and
# monitors, which its display driver fills, and HKLM\HARDWARE, which Windows too makes anew at
# every start (Wine puts each processor's present clock there, "~MHz"). Registry keys are
# compared in upper case, as Windows compares them: Wine spells the last one "Hardware". Left out
# too are the Windows Installer's empty keys (Installer in their path, no value), its parents of
# the packages' keys, which it makes with its first package and keeps.
snapshot() {
    mkdir -p "$1"
    wineserver -w
    (cd "$WINEPREFIX/drive_c" && find . -printf '%y %p\n' | LC_ALL=C sort) >"$1/files"
    for root in HKCU HKLM; do
        wine reg export "$root" "$1/$root.reg" /y >/dev/null 2>&1 || fail "reg export $root"
        iconv -f UTF-16LE -t UTF-8 "$1/$root.reg" | tr -d '\r' |
            awk '/^\[/ { key = toupper($0) } key !~ /CONTROL\\CLASS\\\{4D36E96[8E]-E325-11CE-BFC1-08002BE10318\}|^\[HKEY_LOCAL_MACHINE\\HARDWARE\\/' |
            awk 'held != "" && $0 == "" { held = ""; next }
                 held != "" { print held; held = "" }
                 /^\[/ && toupper($0) ~ /\\INSTALLER(\\|\])/ { held = $0; next }
                 { print }
                 END { if (held != "") print held }' >"$1/$root.txt"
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
# window (at least 400 pixels high), or else the error box. Prints "window" or
# "error box", and ends the program. Wine starts in a folder without bilder, so that only the
# working directory that the command gives can lead the program to its pictures.
first_window() {
    (cd "$work" && wine "$@" >/dev/null 2>&1) &
    wait_for "window titled Mirabund" '[ -n "$(viewable Mirabund)" ]'
    # The error box comes before the exercise window, so the first window decides.
    local height
    height=$(xwininfo -id "$(viewable Mirabund | head -1)" | awk '/Height:/ { print $2 }')
    if [ "$height" -ge 400 ]; then echo window; else echo "error box"; fi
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


# Runs the Apps entry's quiet uninstall under the root $1 as a school's batch file runs it: the
# command as it stands, on a line of its own, in the batch file's code page. The batch file's next
# lines note the exit code, which must be 0, and list what is left of the folder $2 (dir /b /s)
# for left_over to print: the uninstall has to be finished when it returns.
uninstall() {
    local command here_now
    command=$(apps_value "$1" QuietUninstallString)
    [ -n "$command" ] || fail "no quiet uninstall in the Apps entry"
    here_now=$(windows_path "$work")
    rm -f "$work/code.txt" "$work/left.txt"
    printf '%s\r\n' '@echo off' "$command" "echo %ERRORLEVEL%>\"$here_now\\code.txt\"" \
        "dir /b /s \"$2\" >\"$here_now\\left.txt\" 2>nul" | iconv -f UTF-8 -t CP850 >"$work/uninstall.bat"
    # cmd's own exit code is that of dir, which finds nothing where all is gone.
    (cd "$work" && wine cmd /c uninstall.bat >/dev/null 2>&1) || true
    [ "$(tr -d '\r ' <"$work/code.txt")" = 0 ] || fail "the quiet uninstall '$command' ended with code $(cat "$work/code.txt")"
    wineserver -w
}
# Wine's cmd reads the batch file in the OEM code page (850, or 437, with the same umlauts) and
# writes a redirected dir in the ANSI one (1252).
left_over() { iconv -f CP1252 -t UTF-8 "$work/left.txt" | tr -d '\r'; }
