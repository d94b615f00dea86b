#!/usr/bin/env bash
# Installs what is missing, builds into build/ and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")"
source tools/ensure-deps.sh
ensure_deps
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
if ! command -v Xvfb >/dev/null 2>&1; then
    echo "note: the window test will be skipped; to run it install: ${KORVANT_WINDOW_TEST_PACKAGES[*]}"
fi
ctest --preset default -j "$(nproc)" "$@"
