#!/bin/sh
# The cache of builds that take minutes and change seldom (the Windows dependencies, the base
# of the clean-root test's Debian root), outside the clone, so that a fresh clone in CI does
# not make them again: one folder per kind below KORVANT_CACHE (CI sets /var/cache/korvant),
# named by a key that changes whenever what the build depends on changes. Sourced (POSIX sh).

# The key of a build: a hash of the files given (the scripts that make it) and of the Debian
# versions of the packages given (with the release), as FILE... -- PACKAGE...
cache_key() {
    {
        while [ $# -gt 0 ] && [ "$1" != -- ]; do
            cat "$1"
            shift
        done
        [ $# -gt 0 ] && shift
        cat /etc/debian_version 2>/dev/null || true
        for package in "$@"; do
            printf '%s ' "$package"
            apt-cache policy "$package" 2>/dev/null | sed -n 's/^ *Candidate: //p'
        done
    } | sha256sum | cut -c1-16
}

# Waits until no other run uses the cache of KIND, and holds it until the script ends (file
# descriptor 8). Fails when there is no usable cache.
cache_lock() {
    [ -n "${KORVANT_CACHE:-}" ] || return 1
    mkdir -p "$KORVANT_CACHE/$1" 2>/dev/null && [ -w "$KORVANT_CACHE/$1" ] || return 1
    exec 8>"$KORVANT_CACHE/$1/.lock"
    flock 8
}

# The cache folder of KIND for KEY (cache_lock first), made if needed, with the entries of other keys of KIND
# removed (they are out of date); prints nothing and fails when there is no usable cache.
cache_folder() {
    [ -n "${KORVANT_CACHE:-}" ] || return 1
    mkdir -p "$KORVANT_CACHE/$1" 2>/dev/null || return 1
    [ -w "$KORVANT_CACHE/$1" ] || return 1
    for old in "$KORVANT_CACHE/$1"/*; do
        [ -e "$old" ] || continue
        [ "$(basename "$old")" = "$2" ] || [ "$(basename "$old")" = .lock ] || rm -rf "$old"
    done
    mkdir -p "$KORVANT_CACHE/$1/$2"
    echo "$KORVANT_CACHE/$1/$2"
}
