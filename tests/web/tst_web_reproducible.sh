#!/usr/bin/env bash
# The page built once more from the same sources, in another folder, must give the same bytes as
# the build under test: dist/web/ and dist/Mirabund.html alike.
set -euo pipefail
source_dir=$1 build=$2
again=$(mktemp -d "$build/reproducible.XXXXXX")
trap 'rm -rf "$again"' EXIT
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
cmake -S "$source_dir" -B "$again" -DCMAKE_TOOLCHAIN_FILE="$(grep -m1 '^CMAKE_TOOLCHAIN_FILE' "$build/CMakeCache.txt" | cut -d= -f2-)" \
      -DCMAKE_BUILD_TYPE="$(grep -m1 '^CMAKE_BUILD_TYPE' "$build/CMakeCache.txt" | cut -d= -f2-)" -DBUILD_TESTING=OFF >/dev/null
cmake --build "$again" -j2 --target page >/dev/null
if diff -r "$build/dist" "$again/dist"; then
    echo "PASS: the second build gave the same bytes"
else
    echo "FAIL: the second build differs"
    exit 1
fi
