#!/usr/bin/env bash
# One build at a time in a build folder: test.sh, demo.sh and package.sh take the folder's lock
# before they configure and build there, so that two of them started at once take turns
# instead of building into the same folder together. One that has to wait says which script
# holds the folder. Sourced; needs flock (util-linux).

# Holds FOLDER for this script until it exits or calls unlock_build; waits while another holds it.
lock_build() {
    local folder=$1
    local me
    me="./$(basename "$0") (process $$)"
    mkdir -p "$folder"
    exec {KORVANT_BUILD_LOCK}>>"$folder/.build-lock"
    if ! flock -n "$KORVANT_BUILD_LOCK"; then
        echo "Waiting for $folder/: $(cat "$folder/.build-owner" 2>/dev/null || echo "another build") is building there"
        flock "$KORVANT_BUILD_LOCK"
    fi
    echo "$me" >"$folder/.build-owner"
    # Released at the end even when a program the script started (a test's display server)
    # still has the lock's descriptor open.
    trap unlock_build EXIT
}

# Lets the folder go before the script ends (its programs may then run on while another builds).
unlock_build() {
    [ -n "${KORVANT_BUILD_LOCK:-}" ] || return 0
    flock -u "$KORVANT_BUILD_LOCK"
    exec {KORVANT_BUILD_LOCK}>&-
    KORVANT_BUILD_LOCK=
}
