#!/usr/bin/env bash
# The Windows release is reproducible: two fresh clones of this repository's HEAD, in folders
# of different lengths, each build the release (zip and installer), and both give the same
# bytes. The SDL2 and GoogleTest for Windows are the ones DEPS names (tools/windows-deps.sh).
#
#   tools/windows-reproducible-test.sh SCRATCH-FOLDER [DEPS]   (SCRATCH-FOLDER is made anew,
#                                                               and removed when the test passes)
set -euo pipefail
[ $# -ge 1 ] || {
    echo "usage: $0 SCRATCH-FOLDER [DEPS]" >&2
    exit 2
}
source_tree=$(realpath "$(dirname "$0")/..")
if ! git -C "$source_tree" rev-parse --verify -q HEAD >/dev/null 2>&1; then
    echo "windows reproducible test skipped: $source_tree is no git checkout to clone"
    exit 0
fi
deps=$(realpath "${2:-$source_tree/build-windows/deps/prefix}")
rm -rf "$1"
mkdir -p "$1"
scratch=$(realpath "$1")
commit=$(git -C "$source_tree" rev-parse HEAD)
for clone in a "a longer folder"; do
    [ "$clone" = a ] || sleep 2
    git clone -q "$source_tree" "$scratch/$clone"
    git -C "$scratch/$clone" checkout -q "$commit"
    (cd "$scratch/$clone" &&
        cmake --preset windows -DKORVANT_WINDOWS_DEPS="$deps" -DKORVANT_TESTS=OFF >/dev/null &&
        cmake --build build-windows -j "$(nproc)" --target windows_release >build.log 2>&1) ||
        { echo "windows reproducible test: FAIL: the build in $scratch/$clone failed" >&2; exit 1; }
done
# The two clones are built one after the other, so that a time stamp of the build would
# differ between them.
for file in $(cd "$scratch/a/build-windows" && ls korvant-*-windows-x86_64.zip korvant-*-windows-x86_64-setup.exe); do
    first=$(cd "$scratch/a/build-windows" && sha256sum "$file")
    second=$(cd "$scratch/a longer folder/build-windows" && sha256sum "$file")
    echo "windows reproducible test: $first"
    [ "$first" = "$second" ] || {
        echo "windows reproducible test: FAIL: the two clones' $file differ: $second" >&2
        exit 1
    }
done
rm -rf "$scratch"
echo "windows reproducible test: passed"
