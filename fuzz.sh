#!/usr/bin/env bash
# Builds the fuzz targets (preset "fuzz": clang, libFuzzer, ASan and UBSan) and runs each of
# them on its seed corpus for the given number of seconds (default 60), all at once.
#   ./fuzz.sh [seconds] [target...]
# New inputs the fuzzer finds go to build-fuzz/corpus/<target>/ (the committed seeds in
# fuzz/corpus/ are only read); a finding is written to build-fuzz/findings/ and makes the
# script fail. To replay one: build-fuzz/fuzz/<target> <file>.
set -euo pipefail
cd "$(dirname "$0")"
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(state_file calendar roster archive list mforge_ini qual_stn qual_txt racesave race_stn
    points qual_report batch season_page league_rules)

source tools/ensure-deps.sh
KORVANT_PACKAGES+=(clang libclang-rt-14-dev)
ensure_deps
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" >/dev/null

# Each target works in a scratch folder of its own, made current (hence the absolute paths),
# in memory where the host offers it: every file the programs write is flushed to disk.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    export TMPDIR=/dev/shm
fi
root=$(pwd)
mkdir -p build-fuzz/findings build-fuzz/logs
pids=()
for t in "${targets[@]}"; do
    mkdir -p "build-fuzz/corpus/$t"
    "$root/build-fuzz/fuzz/${t}_fuzz" -max_total_time="$seconds" -timeout=20 \
        -print_final_stats=1 -artifact_prefix="$root/build-fuzz/findings/$t-" \
        "$root/build-fuzz/corpus/$t" "$root/fuzz/corpus/$t" \
        >"build-fuzz/logs/$t.log" 2>&1 &
    pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
    t=${targets[$i]}
    if wait "${pids[$i]}"; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "build-fuzz/logs/$t.log")
        echo "fuzz $t: ${runs:-?} inputs in ${seconds}s, no finding"
    else
        failed=1
        echo "fuzz $t: FINDING (build-fuzz/logs/$t.log)"
        tail -n 40 "build-fuzz/logs/$t.log"
    fi
done
exit $failed
