# Shared by the scripts: install the Debian packages that are missing, then build.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$top/build"

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

# The Debian packages in the state $1 (installed, config-files), one name a line, sorted.
packages_in_state() {
    dpkg-query -W -f='${db:Status-Status} ${binary:Package}\n' | awk -v state="$1" '$1 == state { print $2 }' | sort
}

# What install_missing installed, with whatever apt pulled in for it; and of those, the ones
# that had been removed before with their configuration files kept.
installed_here=()
config_kept_before=()

# Installs the named Debian packages that are not installed yet.
install_missing() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return
    "${as_root[@]}" apt-get update
    local before config_kept
    before=$(packages_in_state installed)
    config_kept=$(packages_in_state config-files)
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
    local package
    for package in $(comm -13 <(echo "$before") <(packages_in_state installed)); do
        installed_here+=("$package")
        grep -qxF "$package" <<<"$config_kept" && config_kept_before+=("$package")
    done
    return 0
}

# Removes what install_missing installed, so that the installed packages and their marks are
# as they were before. Only those new packages are named, so apt's autoremove never runs: what
# it would take away from before stays. A package that had been removed with its
# configuration kept goes back to that state; the others are purged.
remove_installed() {
    [ ${#installed_here[@]} -gt 0 ] || return 0
    local arch plan expected
    arch=$(dpkg --print-architecture)
    # apt takes away whatever depends on a package it removes as well; that must be one of ours.
    plan=$(LC_ALL=C apt-get -s remove "${installed_here[@]}" | awk '$1 == "Remv" { print $2 }' \
           | sed "s/:$arch\$//" | sort)
    expected=$(printf '%s\n' "${installed_here[@]}" | sed "s/:$arch\$//" | sort)
    if [ "$plan" != "$expected" ]; then
        echo "Removing the packages installed for the build would take away more; they stay:" >&2
        printf '  %s\n' "${installed_here[@]}" >&2
        return 1
    fi
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -y "${installed_here[@]}" || return 1
    # Only those left with configuration files; dpkg warns about each of the others.
    local purge=() package config_kept
    config_kept=$(packages_in_state config-files)
    for package in "${installed_here[@]}"; do
        grep -qxF "$package" <<<"$config_kept" || continue
        printf '%s\n' "${config_kept_before[@]}" | grep -qxF "$package" || purge+=("$package")
    done
    [ ${#purge[@]} -eq 0 ] || "${as_root[@]}" dpkg --purge "${purge[@]}" || return 1
    installed_here=()
}

# doctest for the core's tests, which build by default.
build_packages=(cmake make g++ qt6-base-dev libgl-dev fonts-liberation libxcb1-dev doctest-dev)
# Qt's Wayland platform, so that the program runs natively in a Wayland session.
run_packages=(qt6-wayland)
# A private D-Bus session with the accessibility bus and registry, pyatspi to drive the program,
# and weston's headless backend for the Wayland session; xrdb and ImageMagick for the scaled
# desktop's test; the window managers of the desktops' table, wmctrl to close windows as their
# close boxes do, and GNOME's and KDE's Wayland compositors (Breeze gives kwin its frames); xclip
# and xsel set the clipboard for the input storm, and sway, wtype and wl-clipboard give it a
# Wayland session that takes synthetic input; Orca, the screen reader, whose speech a test hears;
# ImageMagick, GraphicsMagick, Pillow, netpbm and ffmpeg write the bitmaps of other programs.
test_packages=(xvfb xauth openbox x11-utils xdotool libsm-dev desktop-file-utils appstream clang libclang-rt-dev
               dbus-daemon at-spi2-core python3-pyatspi weston x11-xserver-utils imagemagick
               xfwm4 mutter kwin-x11 kwin-wayland kwin-style-breeze fluxbox icewm wmctrl
               xclip xsel sway wtype wl-clipboard orca
               qt6ct qt6-gtk-platformtheme kde-style-breeze
               graphicsmagick python3-pil netpbm ffmpeg)
# The table of looks: qt6ct gives Qt's own palettes, qt6-gtk-platformtheme GNOME's GTK theme, and
# kde-style-breeze above Breeze's colour schemes; KDE Plasma 6's platform theme for Qt 6 comes
# with Debian 13 (Debian 12's plasma-integration serves Qt 5 only).
[ "$(. /etc/os-release && echo "${VERSION_CODENAME:-}")" = bookworm ] || test_packages+=(plasma-integration)

# The compile commands serve clang-tidy (scripts/lint) and editors.
build_program() {
    cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON "$@"
    cmake --build "$build" -j"$(nproc)"
}
# Runs the tests of the build folder $1 with ctest, further arguments going to ctest. A row that
# skips (exit code 77) for want of its tool, or because its window manager or compositor did not
# start, is run once more: on a busy machine a desktop may start too late. Rows that skip again
# are named with the reason they gave. In CI (CI=true), which installs every test's tools, such a
# row fails the run: a desktop that no longer starts must not pass unseen. A row on a desktop
# that fails gets that second run too, and a row that passes only then is named with its first
# failure; in CI it fails the run, since a row that fails now and then hides a fault, in the
# program or in its test, that must be found. Offscreen rows, which need no desktop, get no
# second run.
run_tests() {
    local tests=$1 code=0 skipped failed again
    shift
    local junit=$tests/Testing/rows.xml
    # The whole output of each row, so that the reason of a skip survives.
    local ctest=(ctest --test-dir "$tests" --output-on-failure --output-junit "$junit"
                 --test-output-size-passed 1000000 --test-output-size-failed 1000000)
    "${ctest[@]}" -j"$(nproc)" "$@" || code=$?
    skipped=$(rows_that skipped "$junit")
    failed=$(rows_that failure "$junit")
    if [ -n "$failed" ] && [ -z "$(comm -12 <(cut -f1 <<<"$failed" | sort) <(offscreen_rows "$tests"))" ]; then
        code=0
    elif [ -n "$failed" ]; then
        failed=
    fi
    again=$(printf '%s\n%s\n' "$skipped" "$failed" | cut -f1 | sed '/^$/d')
    if [ -n "$again" ]; then
        echo "Skipped or failed on a desktop, run once more: $(paste -sd' ' <<<"$again")"
        "${ctest[@]}" -R "^($(paste -sd'|' <<<"$again"))\$" || code=$?
        local second
        second=$(comm -23 <(cut -f1 <<<"$failed" | sed '/^$/d' | sort) <(rows_that failure "$junit" | cut -f1 | sort))
        if [ -n "$second" ] && [ "${CI:-}" = true ]; then
            echo "FAILED: in CI a row must pass on its first run; these passed only on the second, after failing with:"
            code=1
        elif [ -n "$second" ]; then
            echo "Passed only on the second run, after failing with:"
        fi
        [ -z "$second" ] || awk -F'\t' 'NR == FNR { rows[$1]; next } $1 in rows { printf "  %s: %s\n", $1, $2 }' \
            <(echo "$second") <(echo "$failed")
        skipped=$(rows_that skipped "$junit")
    fi
    if [ -n "$skipped" ] && [ "${CI:-}" = true ]; then
        echo "FAILED: in CI every test's tools are installed, yet these rows skipped twice:"
        code=1
    elif [ -n "$skipped" ]; then
        echo "Skipped, for the reason each gave:"
    fi
    [ -z "$skipped" ] || awk -F'\t' '{ printf "  %s: %s\n", $1, $2 }' <<<"$skipped"
    return "$code"
}

# The rows of the build folder $1 that need no desktop, sorted.
offscreen_rows() {
    ctest --test-dir "$1" -N -L '^offscreen$' | awk '$1 == "Test" { print $3 }' | sort
}

# The rows that ctest's JUnit file $2 reports with the element $1 (skipped, failure), one a line:
# the name, a tab, and the row's last "SKIP:" line, or for a failure its last line that names a
# "FAIL", or else its last line of output.
rows_that() {
    [ -f "$2" ] || return 0
    python3 - "$1" "$2" <<'PYTHON'
import sys
import xml.etree.ElementTree as tree

for row in tree.parse(sys.argv[2]).getroot().iter("testcase"):
    if row.find(sys.argv[1]) is None:
        continue
    lines = [line.strip() for line in (row.findtext("system-out") or "").splitlines() if line.strip()]
    reasons = [line[len("SKIP:"):].strip() for line in lines if line.startswith("SKIP:")]
    if sys.argv[1] == "failure":
        reasons = [line for line in lines if "FAIL" in line]
    reason = reasons[-1] if reasons else lines[-1] if lines else "it gave no reason"
    print(f"{row.get('name')}\t{reason}")
PYTHON
}

# Building the Debian package as Debian builds its own, and checking it.
package_packages=(debhelper dpkg-dev build-essential)
package_test_packages=(lintian devscripts)
# Formatting and static analysis.
lint_packages=(clang-format clang-tidy)
