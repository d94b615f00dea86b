#!/usr/bin/env bash
# The real window as a user meets it: korvant started under Xvfb with openbox as the window
# manager, against a small season laid out here. Checks that the window opens at a whole
# multiple of 640 x 480, that a key moves the highlight (read back from the window's pixels),
# that Alt+Enter toggles full screen and back, that a resize keeps the aspect with whole-factor
# scaling, that the window comes back from a simulator session with the size and place it had,
# and full screen when it was, and that closing the window through the window manager ends
# korvant with the farewell line and status 0. The season is the demo's (korvant --demo), whose
# stand-in simulator plays the sessions. Last, every kind of key pressed in the window of
# KEY_ECHO (tests/window/key_echo.cpp, the same window presenter) gives the DOS key bytes.
#
#   window_test.sh [--wine WINE] <korvant> <key_echo>
#
# With --wine, korvant is a Windows program (korvant.exe) run through WINE, whose X11 driver
# shows its window on the same display: the same checks hold for it. It runs in a wine prefix
# of the test's own (mostly hard links to the files of the user's prefix), so that its wineserver
# and desktop are the test's, on the test's display, whatever other wine programs run, and
# the user folders korvant writes are the test's too.
#
# Exits 77 (skipped) when a tool is missing or no display server can be started. Every wait
# polls its condition with a bounded time; nothing waits on a bare sleep.
set -uo pipefail

skipped=77
screen_size=1920x1080

for tool in Xvfb openbox xdotool wmctrl import xprop od timeout; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "window test skipped: $tool is missing (Debian: xvfb openbox xdotool wmctrl imagemagick x11-utils)"
        exit "$skipped"
    fi
done

wine=
if [ "${1:-}" = --wine ]; then
    wine=$2
    shift 2
    for tool in "$wine" wineserver; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "window test skipped: $tool is missing (Debian: wine)"
            exit "$skipped"
        fi
    done
    export WINEDEBUG=-all
fi
korvant=$(realpath "$1")
key_echo=$(realpath "$2")
# The programs as the test starts them: themselves, or through wine.
run_korvant=("$korvant")
run_key_echo=("$key_echo")
if [ -n "$wine" ]; then
    run_korvant=("$wine" "$korvant")
    run_key_echo=("$wine" "$key_echo")
fi
work=$(mktemp -d)
xvfb_pid=
wm_pid=
korvant_pid=
own_prefix=
cleanup() {
    local pid
    for pid in "$korvant_pid" "$wm_pid" "$xvfb_pid"; do
        if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null
            wait "$pid" 2>/dev/null
        fi
    done
    if [ -n "$own_prefix" ]; then
        # The test's own prefix's server and programs only; gone before their files go.
        WINEPREFIX="$own_prefix" timeout 30 wineserver -k 2>/dev/null
        WINEPREFIX="$own_prefix" timeout 30 wineserver -w 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    if [ -s "$work/korvant.out" ]; then
        echo "korvant's standard output:"
        cat "$work/korvant.out"
    fi
    if [ -n "${KORVANT_WINDOW_TEST_SHOT:-}" ] && [ -n "${window:-}" ]; then
        timeout 10 import -window root "$KORVANT_WINDOW_TEST_SHOT" 2>/dev/null
    fi
    if [ -s "$work/korvant.err" ]; then
        echo "korvant's standard error:"
        cat "$work/korvant.err"
    fi
    exit 1
}

# wait_for <tenths of a second> <command...>: polls the command until it succeeds.
wait_for() {
    local tenths=$1
    shift
    local i
    for ((i = 0; i < tenths; i++)); do
        if "$@"; then
            return 0
        fi
        sleep 0.1
    done
    "$@"
}

# --- the display server and the window manager -------------------------------------------

: >"$work/display"
Xvfb -displayfd 5 -screen 0 "${screen_size}x24" -nolisten tcp 5>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
if ! wait_for 100 test -s "$work/display"; then
    echo "window test skipped: Xvfb did not start"
    cat "$work/xvfb.log"
    exit "$skipped"
fi
DISPLAY=":$(head -1 "$work/display")"
export DISPLAY
openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
wm_running() { timeout 5 wmctrl -m >/dev/null 2>&1; }
# A loaded machine (a parallel build, other tests) can take a while to start the window manager.
if ! wait_for 300 wm_running; then
    cat "$work/openbox.log"
    fail "openbox did not start"
fi

# --- the demo season, laid out by korvant --demo; the user's folders are the test's ---------
# (the XDG folders on Linux; under wine the user folders are those of the test's own prefix)

export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
if [ -n "$wine" ]; then
    shared_prefix=${WINEPREFIX:-$HOME/.wine}
    own_prefix="$work/wine"
    export WINEPREFIX="$own_prefix"
    # Without a prefix to share, wine makes a new one (which takes a while). The registry
    # files are copies: wine writes a file with more than one link in place.
    if [ -d "$shared_prefix" ]; then
        cp -al "$shared_prefix" "$own_prefix" 2>/dev/null || cp -a "$shared_prefix" "$own_prefix"
        for file in "$shared_prefix"/*.reg "$shared_prefix"/.update-timestamp; do
            [ -f "$file" ] && cp -p --remove-destination "$file" "$own_prefix/"
        done
    fi
fi
(exec "${run_korvant[@]}" --demo "$work/demo") >"$work/korvant.out" 2>"$work/korvant.err" &
korvant_pid=$!

window=
find_window() {
    window=$(timeout 5 xdotool search --name '^Korvant$' 2>/dev/null | head -1)
    [ -n "$window" ] && timeout 5 xwininfo -id "$window" 2>/dev/null | grep -q 'IsViewable'
}
wait_for 150 find_window || fail "no Korvant window appeared"

geometry() { timeout 5 xdotool getwindowgeometry "$window" | awk '/Geometry/ { print $2 }'; }
has_geometry() { [ "$(geometry)" = "$1" ]; }
is_full_screen() { timeout 5 xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN; }

shot="$work/shot.ppm"
shot_header=0
shot_width=0
take_shot() {
    timeout 10 import -depth 8 -window "$window" "ppm:$shot" 2>/dev/null || return 1
    shot_width=$(sed -n 2p "$shot" | cut -d' ' -f1)
    shot_header=$(head -3 "$shot" | wc -c)
}
# The colour at a window pixel as "r g b".
window_pixel() {
    od -An -tu1 -j $((shot_header + ($2 * shot_width + $1) * 3)) -N3 "$shot" | xargs
}

# Where the 640 x 480 picture lies in the current window size: a whole factor, centred.
factor=1
left=0
top=0
picture_placement() {
    local size width height
    size=$(geometry)
    width=${size%x*}
    height=${size#*x}
    factor=$((width / 640 < height / 480 ? width / 640 : height / 480))
    left=$(((width - 640 * factor) / 2))
    top=$(((height - 480 * factor) / 2))
}
# picture_pixel_is <x> <y> <r g b>: the screen pixel (x, y) in the window has that colour.
picture_pixel_is() {
    [ "$(window_pixel $((left + $1 * factor)) $((top + $2 * factor)))" = "$3" ]
}

light_cyan="85 255 255"
light_grey="170 170 170"
black="0 0 0"
# Inside the panels of menu items 0 and 1 (x 21 to 288 is inside item 1's panel).
item0=(21 131)
item1=(21 221)

# The highlight on item 1 where the picture should be, its right end inside too, and black
# around the picture when the window is larger than it.
highlight_on_item1() {
    take_shot || return 1
    picture_placement
    picture_pixel_is "${item1[@]}" "$light_cyan" &&
        picture_pixel_is 288 227 "$light_cyan" &&
        picture_pixel_is "${item0[@]}" "$light_grey" &&
        { [ "$left" -eq 0 ] || [ "$(window_pixel $((left - 1)) $((top + 221 * factor)))" = "$black" ]; } &&
        { [ "$top" -eq 0 ] || [ "$(window_pixel $((left + 21 * factor)) $((top - 1)))" = "$black" ]; }
}

press() {
    timeout 10 xdotool windowactivate --sync "$window" >/dev/null 2>&1
    timeout 10 xdotool key --clearmodifiers "$1"
}

# 1. The window opens at the largest whole multiple of 640 x 480 that fits the screen.
size=$(geometry)
[ "$size" = 1280x960 ] || fail "the window opened at $size, not 1280x960 on a $screen_size screen"
echo "window opened at $size"

# 2. The car-set question is up; "n" answers it and shows the menu with item 0 highlighted.
question_shown() { take_shot && picture_placement && picture_pixel_is 319 209 "$light_grey"; }
wait_for 100 question_shown || fail "the car-set question was not shown"
press n
menu_on_item0() {
    take_shot && picture_placement && picture_pixel_is "${item0[@]}" "$light_cyan" &&
        picture_pixel_is "${item1[@]}" "$light_grey" && ! picture_pixel_is 319 209 "$light_grey"
}
wait_for 100 menu_on_item0 || fail "the race menu with item 0 highlighted did not appear"

# 3. Down moves the highlight to item 1.
press Down
wait_for 100 highlight_on_item1 || fail "Down did not move the highlight to item 1"
echo "Down moved the highlight"

# 4. Alt+Enter fills the screen, and again brings the window back.
press alt+Return
wait_for 100 has_geometry "$screen_size" || fail "Alt+Enter: the window is $(geometry), not $screen_size"
wait_for 150 is_full_screen || fail "Alt+Enter: the window manager does not show it full screen"
wait_for 100 highlight_on_item1 || fail "full screen: the picture is not at factor 2, centred"
echo "full screen at $(geometry)"
press alt+Return
wait_for 100 has_geometry 1280x960 || fail "Alt+Enter again: the window is $(geometry), not 1280x960"
is_full_screen && fail "Alt+Enter again: the window is still full screen"
wait_for 100 highlight_on_item1 || fail "back from full screen: the picture is wrong"
echo "back to $(geometry)"

# 5. A resize keeps the aspect: 1000 x 900 shows the picture at factor 1, centred.
timeout 10 xdotool windowsize "$window" 1000 900
wait_for 100 has_geometry 1000x900 || fail "the resize gave $(geometry), not 1000x900"
wait_for 100 highlight_on_item1 || fail "after the resize the picture is not at factor 1, centred"
{ [ "$factor" -eq 1 ] && [ "$left" -eq 180 ] && [ "$top" -eq 210 ]; } ||
    fail "after the resize the picture is at factor $factor, ($left, $top)"
echo "resized to $(geometry): factor $factor at ($left, $top)"

# 6. A simulator session closes the window; the next one opens with the same size and place.
position() { timeout 5 xdotool getwindowgeometry "$window" | awk '/Position/ { print $2 }'; }
# The text a session's stand-in printed while the window was closed.
printed() { grep -q -- "$1" "$work/korvant.out"; }
place_before="$(position) $(geometry)"
press 1                                          # qualifying: "Now the game will start !!!!"
press space
# The parameter box: the car set was not patched (step 2), so the session is named whole.
timeout 10 xdotool type --delay 50 q:1:miami:42
press Return
wait_for 300 printed "standin-sim: qual:" || fail "the stand-in did not play the qualifying"
wait_for 150 find_window || fail "no Korvant window came back after the qualifying"
# The window manager may place the new window a moment after it is shown.
at_place_before() { [ "$(position) $(geometry)" = "$place_before" ]; }
wait_for 100 at_place_before ||
    fail "after the session the window is at $(position) $(geometry), not $place_before"
place_after="$(position) $(geometry)"
echo "back from the qualifying at $place_after"
press space                                      # "Qualification is over !!!!"
press space                                      # the qualifying view
press n                                          # no race now: the menu

# 7. Full screen before a session: full screen after it too.
press alt+Return
wait_for 150 is_full_screen || fail "Alt+Enter before the race: not full screen"
press 2                                          # the race: "Now the game will start !!!!"
press space
timeout 10 xdotool type --delay 50 r:1:miami:42
press Return
wait_for 300 printed "standin-sim: race:" || fail "the stand-in did not play the race"
wait_for 150 find_window || fail "no Korvant window came back after the race"
wait_for 150 is_full_screen || fail "after the race the window is not full screen"
wait_for 100 has_geometry "$screen_size" || fail "after the race the window is $(geometry)"
echo "back from the race full screen at $(geometry)"
press space                                      # "Race is over !!!!"
press space                                      # the race view
press n                                          # no scoring now: the menu

# 8. Closing the window through the window manager ends korvant normally.
timeout 10 wmctrl -i -c "$window" || fail "wmctrl could not close the window"
korvant_ended() { ! kill -0 "$korvant_pid" 2>/dev/null; }
wait_for 150 korvant_ended || fail "korvant did not end after the window was closed"
wait "$korvant_pid"
status=$?
korvant_pid=
[ "$status" -eq 0 ] || fail "korvant ended with status $status after the close"
farewell=$'\n\nBye for now ! See you soon !'
# A Windows program ends its lines with CR LF on standard output, as Windows text does.
ending=$(tail -c $((${#farewell} + 4)) "$work/korvant.out" | tr -d '\r')
[ "${ending: -${#farewell}}" = "$farewell" ] ||
    fail "korvant's output ends '$(tail -3 "$work/korvant.out")', not with the farewell line"
echo "the close ended korvant with the farewell line and status 0"

# 9. Every kind of key gives its DOS bytes: printable ASCII, the control keys, and the extended
# keys as 0 and their scan code. Each entry is an xdotool key name and the bytes it gives.
key_table=("Up 0 72" "Down 0 80" "Left 0 75" "Right 0 77" "Home 0 71" "End 0 79" "Prior 0 73"
    "Next 0 81" "Insert 0 82" "Delete 0 83" "F1 0 59" "F2 0 60" "F9 0 67" "F10 0 68"
    "Return 13" "KP_Enter 13" "Escape 27" "BackSpace 8" "Tab 9" "a 97" "Z 90"
    "1 49" "colon 58" "space 32" "q 113")
(exec "${run_key_echo[@]}") >"$work/keys.out" 2>"$work/korvant.err" &
korvant_pid=$!
wait_for 150 find_window || fail "no window of the key echo appeared"
expected=
for entry in "${key_table[@]}"; do
    press "${entry%% *}"
    expected+="${entry#* } "
done
wait_for 150 korvant_ended || fail "the key echo did not end at q: it printed $(cat "$work/keys.out")"
wait "$korvant_pid"
status=$?
korvant_pid=
[ "$status" -eq 0 ] || fail "the key echo ended with status $status"
printed_bytes=$(tr -d '\r\n' <"$work/keys.out")
[ "$printed_bytes" = "$expected" ] ||
    fail "the keys gave the bytes '$printed_bytes', not '$expected'"
echo "every kind of key gave its DOS bytes"
