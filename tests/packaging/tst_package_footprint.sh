#!/usr/bin/env bash
# Checks that building and installing Mirabund leaves nothing behind: after scripts/package the
# installed packages, their marks and what apt autoremove would take are as before; so they are
# after the two packages are installed as the README says and taken away again with
# `apt autoremove --purge mirabund mirabund-data`. Meant for a fresh Debian root, where scripts/package has
# all its build tools to install:
#   sudo bash scripts/test-in-debian bookworm bash tests/packaging/tst_package_footprint.sh
# Leaves the packages it built in dist/.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

fail() {
    echo "$(basename "$0"): $*" >&2
    exit 1
}

[ "$(id -u)" -eq 0 ] || fail "needs root to install the package"

# Every package that dpkg knows as more than not installed, with its state and version; the
# packages marked as installed by hand; and those that apt autoremove would take.
system_state() {
    dpkg-query -W -f='${db:Status-Abbrev} ${binary:Package} ${Version}\n' | grep -v '^.n'
    echo "-- marked manual"
    apt-mark showmanual
    echo "-- apt autoremove would remove"
    LC_ALL=C apt-get -s autoremove | awk '$1 == "Remv" { print $2 }'
}

# Fails, showing the difference, unless the system is as $1 says.
same_as() {
    diff -u <(echo "$1") <(system_state) || fail "$2 changed the system (- before, + after)"
}

apt-get update >/dev/null
# A family's Debian boots with systemd. A root made by debootstrap has no init system, so the
# package's D-Bus libraries would bring systemd in, which Debian 13 protects from autoremove:
# the root gets it first, as a booted system has it. Without its recommended packages, so that
# nothing in the root stays only because something recommends it (see below).
if ! dpkg-query -W -f='${Status}' systemd-sysv 2>/dev/null | grep -q "ok installed"; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends systemd-sysv >/dev/null \
        || fail "cannot install systemd-sysv"
fi
before=$(system_state)
grep -q ' cmake ' <<<"$before" && fail "cmake is installed already: scripts/package would have nothing to remove"

bash "$top/scripts/package"
same_as "$before" "scripts/package"
debs=("$top"/dist/mirabund_*.deb "$top"/dist/mirabund-data_*.deb)
names="${debs[*]##*/}"

# As the README has it: apt install with the recommended packages, then taken away whole.
DEBIAN_FRONTEND=noninteractive apt-get install -y "${debs[@]}" >/dev/null || fail "apt-get install $names"
[ -x /usr/bin/mirabund ] || fail "the package installed no /usr/bin/mirabund"
[ -d /usr/share/mirabund/bilder ] || fail "the packages installed no /usr/share/mirabund/bilder"
DEBIAN_FRONTEND=noninteractive apt-get autoremove --purge -y mirabund mirabund-data >/dev/null \
    || fail "apt-get autoremove --purge mirabund mirabund-data"
# apt keeps, by its own rule, what a package that was there before recommends or suggests (apt
# recommends ca-certificates, for one). A family's system has such packages already; a root
# made by debootstrap installs no recommended packages. Whatever apt kept for that reason only
# is auto-installed and goes when apt disregards that rule; then nothing may differ.
kept=$(comm -13 <(echo "$before" | awk '$1 == "ii" { print $2 }' | sort) \
                <(system_state | awk '$1 == "ii" { print $2 }' | sort) | tr '\n' ' ')
DEBIAN_FRONTEND=noninteractive apt-get autoremove --purge -y -o APT::AutoRemove::RecommendsImportant=false \
    -o APT::AutoRemove::SuggestsImportant=false >/dev/null || fail "apt-get autoremove --purge"
same_as "$before" "installing $names and apt autoremove --purge mirabund mirabund-data"

echo "tst_package_footprint: scripts/package and $names, installed and purged," \
     "left the installed packages as they were${kept:+ (apt kept, recommended or suggested by packages of the root: $kept)}"
