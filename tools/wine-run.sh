#!/bin/sh
# Runs a Windows program under wine: the crosscompiling emulator of the Windows build, for its
# tests and the build steps that run its programs. Among many parallel starts wine now and then
# fails a start of its own: the program never runs (a non-zero status within milliseconds and
# nothing printed), or wine's loader breaks down as the process ends ("Inconsistency detected
# by ld.so"). Such a run is made again, at most twice, saying so on standard error; a run of
# the program that printed anything else stands as it is, pass or fail.
# Usage: tools/wine-run.sh PROGRAM.exe [ARGUMENT ...]
set -u
wine=${KORVANT_WINE_PROGRAM:-wine}
out=$(mktemp) && err=$(mktemp) || exit 125
trap 'rm -f "$out" "$err"' EXIT
tries=0
while :; do
    "$wine" "$@" >"$out" 2>"$err"
    status=$?
    tries=$((tries + 1))
    if [ "$status" -eq 0 ] || [ "$tries" -ge 3 ]; then
        break
    fi
    if [ -s "$out" ] || [ -s "$err" ]; then
        grep -q 'Inconsistency detected by ld.so' "$err" || break
    fi
    echo "wine-run: wine did not run $1 through (status $status, try $tries of 3): starting it again" >&2
done
cat "$out"
cat "$err" >&2
exit "$status"
