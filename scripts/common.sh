# Shared by the scripts: install the Debian packages that are missing, then build.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$top/build"

# Installs the named Debian packages that are not installed yet.
install_missing() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return
    local as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    "${as_root[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
}

build_packages=(cmake make g++ qt6-base-dev libgl-dev fonts-liberation libxcb1-dev)
# Qt's Wayland platform, so that the program runs natively in a Wayland session.
run_packages=(qt6-wayland)
# A private D-Bus session with the accessibility bus and registry, pyatspi to drive the program,
# and weston's headless backend for the Wayland session; xrdb and ImageMagick for the scaled
# desktop's test; xclip and xsel set the clipboard for the input storm, and sway, wtype and
# wl-clipboard give it a Wayland session that takes synthetic input.
test_packages=(xvfb xauth openbox x11-utils xdotool libsm-dev desktop-file-utils appstream clang libclang-rt-dev
               dbus-daemon at-spi2-core python3-pyatspi weston x11-xserver-utils imagemagick
               xclip xsel sway wtype wl-clipboard)

build_program() {
    cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "$@"
    cmake --build "$build" -j"$(nproc)"
}
# Building the Debian package as Debian builds its own, and checking it.
package_packages=(debhelper dpkg-dev build-essential)
package_test_packages=(lintian devscripts)
