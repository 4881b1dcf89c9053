#!/usr/bin/env bash
# Checks the source package the way Debian's archive does, in a fresh Debian root that holds
# none of the build tools:
#   sudo bash scripts/test-in-debian bookworm bash tests/packaging/tst_source_package.sh [--lintian] [--reprotest]
# It installs build-essential and the Build-Depends, and nothing else, makes the source package
# with `dpkg-buildpackage -S`, unpacks the .dsc elsewhere and builds the binary packages from
# there, tests included, without a network. autopkgtest then runs the as-installed tests
# (debian/tests) against the packages built. --lintian checks the .dsc and both .debs with
# lintian's pedantic tags; --reprotest builds twice more, varying the build's surroundings, and
# requires identical packages. Each step prints how long it took.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
lintian=false reprotest=false
for option in "$@"; do
    case "$option" in
        --lintian) lintian=true ;;
        --reprotest) reprotest=true ;;
        *) echo "usage: tst_source_package.sh [--lintian] [--reprotest]" >&2; exit 2 ;;
    esac
done

fail() {
    echo "$(basename "$0"): $*" >&2
    exit 1
}
[ "$(id -u)" -eq 0 ] || fail "needs root to install the build tools"

started=$SECONDS
step() {
    echo "tst_source_package: $* ($((SECONDS - started)) s)"
    started=$SECONDS
}
install() {
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$@" >/dev/null
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/tree" "$work/unpacked"
tar -C "$top" --anchored --exclude=./.git --exclude='./build*' --exclude=./dist --exclude='./obj-*' -cf - . \
    | tar -xf - -C "$work/tree"

apt-get update >/dev/null
install build-essential
DEBIAN_FRONTEND=noninteractive apt-get build-dep -y --no-install-recommends "$work/tree" >/dev/null
step "installed build-essential and the Build-Depends"

(cd "$work/tree" && dpkg-buildpackage -S -us -uc) || fail "dpkg-buildpackage -S"
dsc=$(echo "$work"/mirabund_*.dsc)
dpkg-source -x "$dsc" "$work/unpacked/mirabund" || fail "dpkg-source -x $(basename "$dsc")"
step "made $(basename "$dsc") and unpacked it"

# No network while it builds: whatever the build would fetch, it cannot.
(cd "$work/unpacked/mirabund" && unshare --net dpkg-buildpackage -b -us -uc -J"$(nproc)") \
    || fail "dpkg-buildpackage -b from the unpacked $(basename "$dsc")"
debs=("$work/unpacked"/mirabund_*.deb "$work/unpacked"/mirabund-data_*.deb)
step "built and tested $(cd "$work/unpacked" && echo mirabund_*.deb mirabund-data_*.deb)"

if $lintian; then
    install lintian
    lintian --pedantic --display-info --fail-on error,warning,pedantic "$dsc" "${debs[@]}" \
        || fail "lintian found errors, warnings or pedantic tags"
    step "lintian --pedantic: no error, warning or pedantic tag"
fi

install autopkgtest
autopkgtest "${debs[@]}" "$dsc" -- null || fail "autopkgtest"
step "autopkgtest passed"

if $reprotest; then
    # The sources from the .dsc, built twice with the tests left out: they ran above. The second
    # build runs on a disorderfs that lists the files in another order. It cannot run as another
    # user as well: that user would mount the disorderfs, and this machine lets only root open
    # /dev/fuse.
    install reprotest disorderfs faketime locales-all
    (cd "$work/unpacked" && reprotest --min-cpus="$(nproc)" --store-dir="$work/reprotest" \
        --vary=-all,+environment,+build_path,+time,+umask,+locales,+timezone,+fileordering \
        --build-command 'DEB_BUILD_OPTIONS=nocheck dpkg-buildpackage -b -us -uc -Pnocheck' \
        mirabund '../*.deb' -- null) || fail "reprotest: the two builds differ (see above)"
    step "reprotest: identical packages"
fi
echo "tst_source_package: passed"
