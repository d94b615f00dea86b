#!/usr/bin/env bash
# Installs what is missing (the build's packages and Google Benchmark), builds the benchmarks
# optimised into build-bench/ and runs them: m-forge's pack and unpack next to cat, rm and tar
# on the same files, unpack growth, scoring and korvant's start-up. The last lines are the
# medians side by side as a Markdown table. Arguments go to the benchmark program, e.g.
#   ./bench.sh --benchmark_filter=unpack
set -euo pipefail
cd "$(dirname "$0")"
source tools/ensure-deps.sh
KORVANT_PACKAGES+=(
    libbenchmark-dev      # Google Benchmark
    tar                   # the standard tools the car-set tool is measured against
    coreutils
)
ensure_deps
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc)" --target korvant_bench
exec ./build-bench/bench/korvant_bench "$@"
