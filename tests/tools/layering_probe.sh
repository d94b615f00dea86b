#!/usr/bin/env bash
# Builds one layering probe (a file of a library that includes one header) and checks the
# answer: "refused" when the build must fail because the header's folder is not on the
# library's include path, "accepted" when it must build.
# Usage: layering_probe.sh build-folder target header refused|accepted
set -uo pipefail
build="$1" target="$2" header="$3" expected="$4"
output=$(cmake --build "$build" --target "$target" 2>&1)
status=$?
case "$expected" in
    refused)
        if ((status == 0)); then
            echo "FAIL: $target built although it includes $header"
            exit 1
        fi
        if ! grep -qF "$header: No such file or directory" <<<"$output" &&
            ! grep -qF "'$header' file not found" <<<"$output"; then
            echo "$output"
            echo "FAIL: $target did not build, but not because $header was out of its reach"
            exit 1
        fi
        ;;
    accepted)
        if ((status != 0)); then
            echo "$output"
            echo "FAIL: $target did not build with $header"
            exit 1
        fi
        ;;
esac
echo "layering probe $target: $expected, as it must be"
