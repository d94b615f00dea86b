# shellcheck shell=bash
# The demo season played in korvant's real window as a player types it (the README's table),
# with keys sent by xdotool on a display that has a window manager. Sourced by
# tools/clean-root-test.sh (the Debian package in a fresh Debian root) and
# tools/windows-release-test.sh (the Windows release under wine).
#
# The caller sets `work`, the folder where korvant's standard output and error go
# ($work/korvant.out, $work/korvant.err), and defines `fail MESSAGE`, which ends the test. It
# may set `korvant_wait`, the tenths of a second a window or a printed line is awaited (30 s
# unless set). Needs xdotool and xwininfo (x11-utils).
korvant_wait=${korvant_wait:-300}

# wait_for <tenths of a second> <command...>: polls the command until it succeeds.
wait_for() {
    local tenths=$1 i
    shift
    for ((i = 0; i < tenths; i++)); do
        if "$@"; then
            return 0
        fi
        sleep 0.1
    done
    "$@"
}

# The window korvant shows now, in `window`; it is closed while the car set is patched and
# while a session runs, and a new one opens after.
window=
viewable_window() {
    window=$(xdotool search --name '^Korvant$' 2>/dev/null | head -1)
    [ -n "$window" ] && xwininfo -id "$window" 2>/dev/null | grep -q IsViewable
}
# shellcheck disable=SC2154  # work is the sourcing script's (see above)
next_window() {
    wait_for "$korvant_wait" viewable_window || fail "no Korvant window (korvant said: $(cat "$work/korvant.err"))"
}

# Text that korvant or a program it started printed while its window was closed.
printed() { grep -q -- "$1" "$work/korvant.out"; }
after_closed_window() {
    wait_for "$korvant_wait" printed "$1" || fail "'$1' never came: $(cat "$work/korvant.out" "$work/korvant.err")"
    next_window
}

# One key to korvant's window. A window can close between being found and being sent the key
# (korvant reopens it around the patch and the sessions): the key goes to the window korvant
# shows next.
send_key() {
    local try
    for ((try = 0; try < 100; try++)); do
        if xdotool key --clearmodifiers --window "$window" "$1" 2>/dev/null; then
            return 0
        fi
        sleep 0.1
        viewable_window || true
    done
    fail "the key $1 could not be sent to a Korvant window"
}
keys() {
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    local key
    for key in "$@"; do
        send_key "$key"
        sleep 0.3
    done
}

# One race of the demo, from the car-set question to the box after the standings; korvant
# ends after the last key. `play_race NN KEY...` with korvant's window showing its first
# question; the keys are the qualifying's parameters (q, or q t for a qualifying in lap times).
play_race() {
    local tag=$1
    shift
    keys y                                   # patch the car set for the race
    after_closed_window "prepared for race $tag"
    keys space 1 space "$@" Return           # patched; qualifying; the game starts; "q"
    after_closed_window "standin-sim: qual:$tag"
    # Over; the qualifying view; yes to the race; the game starts; "r".
    keys space space y space r Return
    after_closed_window "standin-sim: race:$tag"
    # Over; the race view; yes to the scoring; the standings view; generated: korvant ends.
    keys space space y space space
}
