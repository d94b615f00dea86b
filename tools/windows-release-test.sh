#!/usr/bin/env bash
# The Windows release as a new player meets it, under wine: the zip is unpacked into a fresh
# folder, and a fresh wine prefix of the test's own plays a Windows that has never run korvant
# (its %APPDATA% and %LOCALAPPDATA% hold nothing of korvant's). m-forge.exe packs and unpacks a
# car set. The installer beside the zip (RELEASE-setup.exe) installs silently (/S), the
# command of its Start-menu entry "korvant" (korvant.exe --last) plays the first race of the
# demo it offers, and the uninstaller removes every file, folder, entry and registry key it
# made (the user's demo season stays; the test then removes it). Then the demo season is played from race 1 to "Your season is over !!!" with
# `korvant.exe --demo FOLDER` in a real window on Xvfb (openbox as the window manager), keys
# sent as a player types them (the README's table), the season's files checked after each race
# (standings written, the race number moved on) and at the end; korvant-page.exe writes the
# season's page; `korvant.exe --last` goes back to the season remembered in %APPDATA%, and
# `korvant.exe --demo` alone lays the demo out in %LOCALAPPDATA%.
#
#   tools/windows-release-test.sh RELEASE.zip SCRATCH-FOLDER   (SCRATCH-FOLDER is made anew,
#                                                               and removed when the test passes)
#
# Exits 77 (skipped) when a tool is missing. Prints how long each step took.
set -euo pipefail

skipped=77
here=$(dirname "$(realpath "$0")")

for tool in wine wineserver winepath unzip Xvfb openbox xdotool xwininfo od cmp strings; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "windows release test skipped: $tool is missing (Debian: wine wine64 unzip xvfb openbox xdotool x11-utils binutils)"
        exit "$skipped"
    fi
done
[ $# -eq 2 ] || {
    echo "usage: $0 RELEASE.zip SCRATCH-FOLDER" >&2
    exit 2
}

zip=$(realpath "$1")
rm -rf "$2"
mkdir -p "$2"
scratch=$(realpath "$2")
work=$scratch/run
mkdir -p "$work"

fail() {
    echo "windows release test: FAIL: $*" >&2
    exit 1
}
say() { echo "windows release test: $*"; }
# Under wine a window or a line can be slower to come on a loaded machine: a minute each.
korvant_wait=600
# shellcheck source=tools/demo-play.sh
source "$here/demo-play.sh"

export WINEPREFIX=$scratch/prefix WINEDEBUG=-all
xvfb=
wm=
korvant=
cleanup() {
    local pid
    for pid in $korvant $wm $xvfb; do
        kill "$pid" 2>/dev/null || true
    done
    # Whatever Windows programs are left in the test's own prefix.
    wineserver -k 2>/dev/null || true
}
trap cleanup EXIT

started=$(date +%s)
step_began=$started
# A step done: what it showed, and the seconds it took.
done_step() {
    local now
    now=$(date +%s)
    say "$* ($((now - step_began)) s)"
    step_began=$now
}

# --- the zip -----------------------------------------------------------------------------------

name=$(basename "$zip" .zip)
unzip -q "$zip" -d "$scratch/unpacked" || fail "unzip could not unpack $zip"
release=$scratch/unpacked/$name
[ -d "$release" ] || fail "the zip holds no folder $name"
(cd "$scratch/unpacked" && find . -type f | sort) >"$work/files"
expected_files() {
    local file
    for file in korvant.exe m-forge.exe korvant-page.exe standin-sim.exe README.txt NOTICE.txt \
        LICENSE.txt korvant.txt m-forge.txt korvant-page.txt; do
        echo "./$name/$file"
    done
    (cd "$here/../demo" && find . -type f | sed "s|^\.|./$name/demo|")
}
diff <(expected_files | sort) "$work/files" >"$work/files.diff" ||
    fail "the zip's files are not the release's (< missing, > not wanted): $(cat "$work/files.diff")"
for text in README.txt NOTICE.txt LICENSE.txt korvant.txt m-forge.txt korvant-page.txt; do
    if grep -q $'[^\r]$' "$release/$text" || grep -q $'^$' "$release/$text"; then
        fail "$text has a line that does not end in CR LF"
    fi
done
grep -q 'korvant --demo' "$release/README.txt" || fail "README.txt does not tell how to start the demo"
grep -q 'start /wait' "$release/README.txt" && fail "README.txt still puts start /wait before korvant"
grep -q 'MIT' "$release/LICENSE.txt" || fail "LICENSE.txt does not give the MIT licence"
for part in SDL2 mingw-w64 winpthreads Hershey; do
    grep -q "$part" "$release/NOTICE.txt" || fail "NOTICE.txt does not name $part"
done
done_step "the zip holds the programs, the stand-in, the demo and the texts"

# A fresh prefix, made before there is a display (so that wine asks nothing in a window) and
# without the .NET and HTML engines, which korvant does not use.
WINEDLLOVERRIDES="mscoree,mshtml=" wine cmd /c exit >/dev/null 2>&1 || fail "wine could not make its prefix"
wineserver -w
win() { winepath -w "$1" 2>/dev/null; }
unix_of_variable() {
    winepath -u "$(wine cmd /c echo "%$1%" | tr -d '\r')" 2>/dev/null
}
appdata=$(unix_of_variable APPDATA)
localappdata=$(unix_of_variable LOCALAPPDATA)
{ [ -d "$appdata" ] && [ -d "$localappdata" ]; } || fail "the prefix has no APPDATA or LOCALAPPDATA"
done_step "a fresh wine prefix: APPDATA $appdata, LOCALAPPDATA $localappdata"

# --- m-forge.exe: a car set packed and unpacked -----------------------------------------------

# A number as 2 or 4 bytes, little-endian.
le16() {
    # shellcheck disable=SC2059 # the format is the two bytes' escapes
    printf "$(printf '\\%03o\\%03o' $(($1 & 255)) $((($1 >> 8) & 255)))"
}
le32() { le16 $(($1 & 65535)); le16 $((($1 >> 16) & 65535)); }
# One directory entry: the word 5, the length twice, the name in 13 bytes, the data offset.
archive_entry() {
    local length=$1 file=$2 offset=$3
    le16 5
    le32 "$length"
    le32 "$length"
    printf '%s' "$file"
    head -c $((13 - ${#file})) /dev/zero
    le32 "$offset"
}
carset=$scratch/carset
mkdir -p "$carset"
first=$'wvydh78 car set\r\n'
second=$'cars 1 to 34\r\n'
printf '%s' "$first" >"$carset/carset.txt"
printf '%s' "$second" >"$carset/paints.txt"
list=$'wvydh78.dat\r\n2\r\ncarset.txt\r\npaints.txt\r\n'
printf '%s' "$list" >"$carset/wvydh78.pck"
{
    le16 2
    archive_entry ${#first} carset.txt $((2 + 2 * 27))
    archive_entry ${#second} paints.txt $((2 + 2 * 27 + ${#first}))
    printf '%s%s' "$first" "$second"
} >"$work/wvydh78.dat"
(cd "$carset" && wine "$release/m-forge.exe" wvydh78.pck -p) >"$work/m-forge.out" 2>&1 ||
    fail "m-forge.exe -p: $(cat "$work/m-forge.out")"
cmp -s "$carset/wvydh78.dat" "$work/wvydh78.dat" || fail "m-forge.exe -p packed another archive"
{ [ ! -e "$carset/carset.txt" ] && [ ! -e "$carset/paints.txt" ]; } ||
    fail "m-forge.exe -p left the packed members"
rm "$carset/wvydh78.pck"
(cd "$carset" && wine "$release/m-forge.exe" wvydh78.dat -u) >"$work/m-forge.out" 2>&1 ||
    fail "m-forge.exe -u: $(cat "$work/m-forge.out")"
{ cmp -s "$carset/carset.txt" <(printf '%s' "$first") && cmp -s "$carset/paints.txt" <(printf '%s' "$second"); } ||
    fail "m-forge.exe -u unpacked other members"
cmp -s "$carset/wvydh78.pck" <(printf '%s' "$list") || fail "m-forge.exe -u wrote another list"
done_step "m-forge.exe packed and unpacked a car set"

# --- the display -------------------------------------------------------------------------------

: >"$work/display"
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
wait_for 100 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
DISPLAY=":$(head -1 "$work/display")"
export DISPLAY
openbox >"$work/openbox.log" 2>&1 &
wm=$!
sleep 1

# korvant.exe with these arguments, its output in $work/korvant.out and .err, its window awaited.
korvant_exe=$release/korvant.exe
start_korvant() {
    wine "$korvant_exe" "$@" </dev/null >"$work/korvant.out" 2>"$work/korvant.err" &
    korvant=$!
    next_window
}
# Waits for korvant's end; fails unless its status is the one given.
korvant_ends_with() {
    local status=0
    wait "$korvant" || status=$?
    korvant=
    [ "$status" -eq "$1" ] ||
        fail "korvant.exe ended with status $status, not $1: $(cat "$work/korvant.out" "$work/korvant.err")"
}
race_number() { od -An -tu1 -N1 "$season/korvant.ini" | tr -d ' '; }
# Every file of the season folder with its checksum, but the lock korvant holds while it runs.
season_files() { (cd "$season" && find . -type f ! -name korvant.lck -exec md5sum {} + | sort -k2); }

# --- the installer ----------------------------------------------------------------------------

installer=${zip%.zip}-setup.exe
[ -f "$installer" ] || fail "no installer beside the zip: $installer"
wine "$installer" /S >"$work/installer.out" 2>&1 || fail "the installer failed: $(cat "$work/installer.out")"
wineserver -w
installed=$localappdata/Programs/korvant
[ -d "$installed" ] || fail "the installer made no $installed"
(cd "$installed" && find . -type f | sed "s|^\./|./$name/|" | sort) >"$work/installed"
diff <( (expected_files; echo "./$name/uninstall.exe") | sort) "$work/installed" >"$work/installed.diff" ||
    fail "the installer's files are not the release's (< missing, > not wanted): $(cat "$work/installed.diff")"
for file in korvant.exe korvant.txt demo/korvant.cal; do
    cmp -s "$installed/$file" "$release/$file" || fail "the installed $file is not the zip's"
done
entry=$appdata/Microsoft/Windows/Start\ Menu/Programs/korvant.lnk
[ -f "$entry" ] || fail "the installer made no Start-menu entry korvant"
# The entry's target and arguments, from its UTF-16 strings (each after a length character).
strings -el "$entry" | grep -qx -- '--last' || fail "the Start-menu entry does not run korvant --last"
entry_target=$(strings -el "$entry" | grep -o '[A-Za-z]:\\.*\\korvant\.exe$' | tail -1)
[ "$(winepath -u "$entry_target" 2>/dev/null)" -ef "$installed/korvant.exe" ] ||
    fail "the Start-menu entry starts '$entry_target', not the installed korvant.exe"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\korvant'
wine reg query "$uninstall_key" /v UninstallString >"$work/uninstall-key" 2>&1 ||
    fail "the installer put korvant in no list of apps: $(cat "$work/uninstall-key")"
done_step "the installer installed the release, a Start-menu entry and its uninstaller"

# The Start-menu entry's command: korvant.exe --last, which offers the demo the first time.
korvant_exe=$entry_target
start_korvant --last
keys y                                       # yes to the demo
after_closed_window "Demo season laid out in"
season=$localappdata/korvant/demo/season
play_race 01 q
korvant_ends_with 0
printed "Bye for now" || fail "the installed korvant.exe did not say goodbye after race 01"
[ -s "$season/01stand.stn" ] || fail "the Start-menu entry's race left no standings"
[ "$(race_number)" = 82 ] || fail "the season did not move on after the Start-menu entry's race"
korvant_exe=$release/korvant.exe
done_step "the Start-menu entry's command offered the demo and played race 01"

wine "$installed/uninstall.exe" /S >"$work/uninstaller.out" 2>&1 ||
    fail "the uninstaller failed: $(cat "$work/uninstaller.out")"
wineserver -w
[ ! -e "$installed" ] || fail "the uninstaller left $(cd "$installed" && find . | head -5)"
[ ! -e "$entry" ] || fail "the uninstaller left the Start-menu entry"
if wine reg query "$uninstall_key" >/dev/null 2>&1; then
    fail "the uninstaller left korvant in the list of apps"
fi
if wine reg query 'HKCU\Software\korvant' >/dev/null 2>&1; then
    fail "the uninstaller left its registry key"
fi
[ -s "$season/01stand.stn" ] || fail "the uninstaller removed the user's demo season"
rm -rf "$localappdata/korvant" "$appdata/korvant"   # a Windows that has not seen korvant again
done_step "the uninstaller removed all it installed and left the user's season"

# --- the demo season, race 1 to the end --------------------------------------------------------

# A folder named with letters outside ASCII, as a player in France or Russia names one.
demo="$scratch/Saisons été Зима"
season=$demo/season
# The qualifying's parameters of each race, as the README gives them: race 3 (Phoenix) is
# qualified in lap times.
qualifying=([1]="q" [2]="q" [3]="q t" [4]="q")
races=${#qualifying[@]}
[ "$(find "$here/../demo/races" -mindepth 1 -maxdepth 1 -type d | wc -l)" -eq "$races" ] ||
    fail "the demo's races are not the ${races} races this test plays"
for ((race = 1; race <= races; race++)); do
    tag=$(printf '%02d' "$race")
    start_korvant --demo "$(win "$demo")"
    if [ "$race" -eq 1 ]; then
        printed "Demo season laid out in" || fail "korvant.exe did not say where it laid the demo out"
        cmp -s "$demo/sim/standin-sim.exe" "$release/standin-sim.exe" ||
            fail "the demo's simulator folder has no standin-sim.exe from the release"
    fi
    # shellcheck disable=SC2086 # the keys, one word each
    play_race "$tag" ${qualifying[race]}
    if [ "$race" -eq "$races" ]; then
        keys space  # the box that names the season's champion
    fi
    korvant_ends_with 0
    printed "Bye for now" || fail "korvant.exe did not say goodbye after race $tag"
    for file in korvant.pts "${tag}qual_r.stn" "${tag}race.stn" "${tag}stand.stn"; do
        [ -s "$season/$file" ] || fail "race $tag left no $file in the season folder"
    done
    grep -q '<html' "$season/season.html" ||
        fail "race $tag: korvant.exe did not bring the season's page up to date"
    [ "$(race_number)" = $((81 + race)) ] || fail "the season did not move on after race $tag"
    done_step "race $tag played: standings written, the season at race $((race + 1))"
done

season_files >"$work/season.before"
start_korvant --demo "$(win "$demo")"
keys space space  # the champion's box, then the season-over box
korvant_ends_with 1
season_files | diff "$work/season.before" - >/dev/null || fail "the season-over start changed the season"
[ "$(race_number)" = $((81 + races)) ] || fail "the season-over start changed korvant.ini"
done_step "the next start showed the end of the season and ended with status 1"

wine "$release/korvant-page.exe" "$(win "$season")" >"$work/page.out" 2>&1 ||
    fail "korvant-page.exe: $(cat "$work/page.out")"
grep -q '<html' "$season/season.html" || fail "korvant-page.exe wrote no page"
for ((race = 1; race <= races; race++)); do
    event=$(awk -v n="$race" 'NR > 2 && $1 == n { print $2, $3 }' "$season/korvant.cal")
    grep -q "$event" "$season/season.html" || fail "the season's page has no race $race ($event)"
done
done_step "korvant-page.exe wrote the season's page"

# --- the user's folders ------------------------------------------------------------------------

remembered=$(tr -d '\r\n' <"$appdata/korvant/last-season") ||
    fail "korvant.exe kept no last-season in APPDATA"
[ "$(winepath -u "$remembered" 2>/dev/null)" -ef "$season" ] ||
    fail "APPDATA's last-season names $remembered, not the demo's season"
# A key that ends korvant at its box, sent again while korvant runs on: a display server under
# load may drop a key sent just as the window comes up.
korvant_gone() { ! kill -0 "$korvant" 2>/dev/null; }
key_until_end() {
    local try
    for ((try = 0; try < 5; try++)); do
        xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
        xdotool key --clearmodifiers --window "$window" "$1" 2>/dev/null || true
        if wait_for 100 korvant_gone; then
            return 0
        fi
    done
}
start_korvant --last
keys space  # the champion's box
key_until_end space
korvant_ends_with 1
done_step "korvant.exe --last went back to the season in $remembered"

# A double-click on korvant.exe: no arguments, its own folder current, which holds no season.
pushd "$release" >/dev/null
start_korvant
popd >/dev/null
keys space  # the champion's box
key_until_end space
korvant_ends_with 1
season_files | diff "$work/season.before" - >/dev/null || fail "korvant.exe alone changed the season"
grep -q "not a season folder" "$work/korvant.err" && fail "korvant.exe alone refused its own folder"
done_step "korvant.exe alone in its own folder went back to the season, as --last does"

start_korvant --demo
keys n Escape                                # no car-set patch; leave at the menu
korvant_ends_with 0
printed "Demo season laid out in" || fail "korvant.exe --demo did not lay the demo out"
[ "$(od -An -tu1 -N1 "$localappdata/korvant/demo/season/korvant.ini" | tr -d ' ')" = 81 ] ||
    fail "korvant.exe --demo laid no season of race 1 out in LOCALAPPDATA"
cmp -s "$localappdata/korvant/demo/sim/standin-sim.exe" "$release/standin-sim.exe" ||
    fail "the demo in LOCALAPPDATA has no standin-sim.exe from the release"
done_step "korvant.exe --demo laid the demo out in $localappdata/korvant/demo"

cleanup
trap - EXIT
rm -rf "$scratch"
say "passed in $(($(date +%s) - started)) s"
