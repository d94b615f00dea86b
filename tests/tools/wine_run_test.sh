#!/usr/bin/env bash
# The Windows tests' wine wrapper: a start that wine itself failed (nothing printed, or its
# loader's breakdown at the end) is made again; a run of the program that printed anything
# stands, pass or fail, and the status and output are the program's own.
# Usage: wine_run_test.sh tools/wine-run.sh
set -u
wrapper=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# A stand-in for wine: each start counts itself, then acts out the run of that number from
# the script's list ("silent" fails with nothing printed, "ldso" passes but prints the loader's
# breakdown and fails, "fail" prints and fails with 3, "pass" prints and passes).
fake=$scratch/fake-wine
cat >"$fake" <<'FAKE'
#!/bin/sh
n=$(($(cat "$FAKE_COUNT" 2>/dev/null || echo 0) + 1))
echo "$n" >"$FAKE_COUNT"
case $(sed -n "${n}p" "$FAKE_PLAN") in
    silent) exit 1 ;;
    ldso) echo "[  PASSED  ] 1 test."; echo "Inconsistency detected by ld.so: dl-fini.c: 87" >&2; exit 127 ;;
    fail) echo "program output $*"; exit 3 ;;
    *) echo "program output $*"; exit 0 ;;
esac
FAKE
chmod +x "$fake"

check() {  # plan... -- expected status, expected starts, expected standard output
    local name=$1 plan=$2 status=$3 starts=$4 output=$5
    # The plan is a list of words: one a line.
    # shellcheck disable=SC2086
    printf '%s\n' $plan >"$scratch/plan"
    rm -f "$scratch/count"
    local got
    got=$(FAKE_PLAN=$scratch/plan FAKE_COUNT=$scratch/count KORVANT_WINE_PROGRAM=$fake \
        "$wrapper" prog.exe --arg 2>/dev/null)
    local got_status=$? got_starts
    got_starts=$(cat "$scratch/count")
    if [ "$got_status" != "$status" ] || [ "$got_starts" != "$starts" ] || [ "$got" != "$output" ]; then
        echo "FAIL $name: status $got_status (want $status), starts $got_starts (want $starts)," \
            "output '$got' (want '$output')"
        failures=$((failures + 1))
    fi
}

check "a passing run" "pass" 0 1 "program output prog.exe --arg"
check "a failing run that printed is not made again" "fail pass" 3 1 "program output prog.exe --arg"
check "a start that printed nothing is made again" "silent pass" 0 2 "program output prog.exe --arg"
check "the loader's breakdown is run again" "ldso pass" 0 2 "program output prog.exe --arg"
check "three silent starts are the last status" "silent silent silent pass" 1 3 ""
[ "$failures" -eq 0 ] && echo "wine wrapper: every case as expected"
exit $((failures > 0))
