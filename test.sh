#!/usr/bin/env bash
# Installs what is missing, builds and runs every test through CTest: into build/ (the
# `default` preset), or with CI=true into build-ci/ (the `ci` preset: the same build with
# warnings as errors). Arguments go to ctest. The build folder is locked while it is built
# and tested, so that ./demo.sh or ./package.sh started meanwhile waits its turn.
set -euo pipefail
cd "$(dirname "$0")"
source tools/ensure-deps.sh
source tools/build-lock.sh
ensure_deps
preset=default
folder=build
if [ "${CI:-}" = true ]; then
    preset=ci
    folder=build-ci
fi
lock_build "$folder"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
if ! command -v Xvfb >/dev/null 2>&1; then
    echo "note: the window test will be skipped; to run it install: ${KORVANT_WINDOW_TEST_PACKAGES[*]}"
fi
# The tests read no terminal: their standard input is empty whatever this script's is.
ctest --preset "$preset" -j "$(nproc)" "$@" </dev/null
