#!/usr/bin/env bash
# Installs what is missing, builds into build/, lays out a demo season with a stand-in
# simulator under build/demo/ and runs korvant on it.
#
#   ./demo.sh                reuse build/demo/ when it is there (the season goes on where it was)
#   ./demo.sh --fresh        lay build/demo/ out again: a new season from race 1
#   ./demo.sh --screenshots  draw every screen of korvant over the demo season, without a
#                            window, into docs/screens/
#
# build/demo/season/  korvant's own folder: korvant.ini, korvant.cal and races/NN/ with the real
#                     qualifying NNqual.txt, goNN.bat, mipNN.exe and drivers2.txt of each race
#                     and, once a race is scored, season.html: the season as a web page
# build/demo/sim/     the simulator's folder: standin-sim (the project's stand-in for the
#                     simulator), gameopts.cfg, cars/wvydh78/ and tracks/<name>/<name>.dat
# The text data comes from demo/; the binary files are made here.
set -euo pipefail
cd "$(dirname "$0")"
repo=$(pwd)

fresh=0
screenshots=0
for arg in "$@"; do
    case "$arg" in
        --fresh) fresh=1 ;;
        --screenshots) screenshots=1 ;;
        *)
            echo "usage: $0 [--fresh | --screenshots]" >&2
            exit 2
            ;;
    esac
done

source tools/ensure-deps.sh
ensure_deps

cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target korvant korvant-page
if ! cmake --build --preset default -j "$(nproc)" --target standin-sim; then
    echo "note: the stand-in simulator could not be built; the sessions will find no simulator" >&2
fi

if [ "$screenshots" -eq 1 ]; then
    cmake --build --preset default -j "$(nproc)" --target korvant-screens
    exec "$repo/build/tools/screens/korvant-screens" "$repo/docs/screens"
fi

demo="$repo/build/demo"
season="$demo/season"
sim="$demo/sim"
standin="$repo/build/tools/standin_sim/standin-sim"

# Little-endian numbers and zero padding as raw bytes.
byte() { printf "\\$(printf '%03o' $(($1 & 255)))"; }
le16() { byte "$1"; byte $(($1 >> 8)); }
le32() { le16 $(($1 & 65535)); le16 $(($1 >> 16)); }
zeros() { head -c "$1" /dev/zero; }

# DOS text: every line ends in CR LF.
dos_copy() { sed 's/\r$//; s/$/\r/' "$1" >"$2"; }

# A car-set archive: the number of entries, one 27-byte directory entry each (the word 5, the
# length twice, the name in 13 bytes, the data offset), then the members back to back.
write_archive() {
    local out=$1
    shift
    local count=$# offset=$((2 + 27 * $#)) file name length
    {
        le16 "$count"
        for file in "$@"; do
            name=$(basename "$file")
            length=$(wc -c <"$file")
            le16 5
            le32 "$length"
            le32 "$length"
            printf '%s' "$name"
            zeros $((13 - ${#name}))
            le32 "$offset"
            offset=$((offset + length))
        done
        cat "$@"
    } >"$out"
}

lay_out_simulator() {
    local carset="$sim/cars/wvydh78" members="$demo/members" track
    mkdir -p "$carset" "$members"
    dos_copy demo/drivers2.txt "$carset/drivers2.txt"
    chmod a-w "$carset/drivers2.txt"
    printf 'wvydh78 demo car set\r\n' >"$members/carset.txt"
    printf 'cars 1 to 34, painted for the demo season\r\n' >"$members/paints.txt"
    write_archive "$carset/wvydh78.dat" "$members/carset.txt" "$members/paints.txt"
    rm -r "$members"
    { printf 'INDYCAR2 OPTIONS'; zeros 240; } >"$sim/gameopts.cfg"
    for track in $(awk 'NR > 2 { print substr($0, 26, 10) }' demo/korvant.cal); do
        mkdir -p "$sim/tracks/$track"
        { printf 'TRACK %s' "$track"; zeros 120; } >"$sim/tracks/$track/$track.dat"
    done
}

lay_out_season() {
    local folder tag
    mkdir -p "$season/races"
    dos_copy demo/korvant.cal "$season/korvant.cal"
    for folder in demo/races/*/; do
        tag=$(basename "$folder")
        mkdir -p "$season/races/$tag"
        dos_copy "$folder/${tag}qual.txt" "$season/races/$tag/${tag}qual.txt"
        dos_copy "$folder/go${tag}.bat" "$season/races/$tag/go${tag}.bat"
        dos_copy demo/drivers2.txt "$season/races/$tag/drivers2.txt"
        { printf 'MIP%s' "$tag"; le32 $((10#$tag)); zeros 24; } >"$season/races/$tag/mip${tag}.exe"
    done
}

# korvant.ini: race 1 (byte 81), the path's length, the path in lower case. A path too long
# for the file is stored relative to the season folder instead.
write_state_file() {
    local path="${sim,,}/standin-sim"
    if [ ${#path} -gt 79 ]; then
        path='..\sim\standin-sim'
    fi
    { byte 81; byte ${#path}; printf '%s' "$path"; } >"$season/korvant.ini"
}

if [ "$fresh" -eq 1 ] || [ ! -f "$demo/.laid-out" ]; then
    rm -rf "$demo"
    mkdir -p "$demo"
    lay_out_simulator
    lay_out_season
    write_state_file
    touch "$demo/.laid-out"
    echo "Demo season laid out in $demo"
fi

if [ -x "$standin" ]; then
    cp "$standin" "$sim/standin-sim"
fi

cd "$season"
status=0
"$repo/build/src/season/korvant" || status=$?

# After a scored race, the season as a web page: standings, chart and every race.
if [ -f "$season/korvant.pts" ] && "$repo/build/src/page/korvant-page" "$season" >/dev/null; then
    echo "The season's web page: $season/season.html"
fi
exit "$status"
