#!/usr/bin/env bash
# Prints the time the release's files carry, in seconds since the epoch: SOURCE_DATE_EPOCH
# when it is set, else the time of the last commit of this source tree, else 1980-01-01 (the
# first time a zip can hold) for a tree outside git.
set -euo pipefail
if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
    echo "$SOURCE_DATE_EPOCH"
elif time=$(git -C "$(dirname "$(realpath "$0")")" log -1 --format=%ct 2>/dev/null) && [ -n "$time" ]; then
    echo "$time"
else
    echo 315532800
fi
