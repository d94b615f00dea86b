#!/usr/bin/env bash
# Installs what is missing (the build's packages and Google Benchmark), builds the benchmarks
# optimised into build-bench/ and runs them: m-forge's pack and unpack next to cat, rm and tar
# on the same files, unpack growth, the race batch's copy, ren and del next to cp, mv and rm,
# scoring and korvant's start-up. The last lines of each run are the medians side by side as a
# Markdown table. Arguments go to the benchmark program, e.g.
#   ./bench.sh --benchmark_filter=unpack
# Run as root, it then runs the m-forge and batch benchmarks again on a journaled ext4 made in
# a loop file (as a player's home folder is), which it mounts, uses and removes.
set -euo pipefail
cd "$(dirname "$0")"
source tools/ensure-deps.sh
KORVANT_PACKAGES+=(
    libbenchmark-dev      # Google Benchmark
    tar                   # the standard tools the car-set tool is measured against
    coreutils
    e2fsprogs             # mkfs.ext4 for the journaled file system
)
ensure_deps
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc)" --target korvant_bench
bench=./build-bench/bench/korvant_bench

echo "## Scratch folders in ${TMPDIR:-/tmp}"
"$bench" "$@"

if [[ "$(id -u)" != 0 ]]; then
    echo
    echo "Not run as root: the run on a journaled ext4 in a loop file is skipped."
    exit 0
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/korvant-journaled-XXXXXX")
cleanup() {
    umount "$work/mnt" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
truncate -s 2G "$work/ext4.img"
mkfs.ext4 -q -F "$work/ext4.img"
mkdir "$work/mnt"
mount -o loop "$work/ext4.img" "$work/mnt"
chmod 1777 "$work/mnt"
echo
echo "## Scratch folders on a journaled ext4 in a loop file ($work/mnt)"
TMPDIR="$work/mnt" "$bench" --benchmark_filter='^(pack|unpack|batch|paired)' "$@"
