#!/usr/bin/env bash
# Builds the setup, the portable zip and the MSI twice from the source folder $1, in two fresh build
# folders, one on another file system where there is one (/dev/shm), and requires the same bytes:
#   tst_reproducible.sh <source folder> [cmake option …]
# The options configure both builds, the Windows toolchain file among them.
set -euo pipefail
source=$1
shift
work=$(mktemp -d)
other=$(mktemp -d -p "$([ -d /dev/shm ] && [ -w /dev/shm ] && echo /dev/shm || echo "$work")")
trap 'rm -rf "$work" "$other"' EXIT

for build in "$work/one" "$other/two"; do
    cmake -S "$source" -B "$build" -DBUILD_TESTING=OFF "$@" >/dev/null
    cmake --build "$build" -j"$(nproc)" --target package >/dev/null
    cmake --build "$build" -j"$(nproc)" --target msi >/dev/null
done
status=0
for package in "$work"/one/packages/Mirabund-*-Setup.exe "$work"/one/packages/Mirabund-*-portable.zip \
               "$work"/one/packages/Mirabund-*.msi; do
    cmp "$package" "$other/two/packages/$(basename "$package")" || status=1
    echo "$(basename "$package"): $(stat -c %s "$package") bytes"
done
exit "$status"
