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

build_packages=(cmake make g++ qt6-base-dev libgl-dev fonts-liberation libxcb1-dev)
# Qt's Wayland platform, so that the program runs natively in a Wayland session.
run_packages=(qt6-wayland)
# A private D-Bus session with the accessibility bus and registry, pyatspi to drive the program,
# and weston's headless backend for the Wayland session; xrdb and ImageMagick for the scaled
# desktop's test; the window managers of the desktops' table, wmctrl to close windows as their
# close boxes do, and GNOME's and KDE's Wayland compositors (Breeze gives kwin its frames); xclip
# and xsel set the clipboard for the input storm, and sway, wtype and wl-clipboard give it a
# Wayland session that takes synthetic input; Orca, the screen reader, whose speech a test hears.
test_packages=(xvfb xauth openbox x11-utils xdotool libsm-dev desktop-file-utils appstream clang libclang-rt-dev
               dbus-daemon at-spi2-core python3-pyatspi weston x11-xserver-utils imagemagick
               xfwm4 mutter kwin-x11 kwin-wayland kwin-style-breeze fluxbox icewm wmctrl
               xclip xsel sway wtype wl-clipboard orca)

# The compile commands serve clang-tidy (scripts/lint) and editors.
build_program() {
    cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON "$@"
    cmake --build "$build" -j"$(nproc)"
}
# Building the Debian package as Debian builds its own, and checking it.
package_packages=(debhelper dpkg-dev build-essential)
package_test_packages=(lintian devscripts)
# Formatting and static analysis.
lint_packages=(clang-format clang-tidy)
