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
# The text data comes from demo/; korvant --demo makes the binary files.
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
source tools/build-lock.sh
ensure_deps

# build/ is built by one script at a time (./test.sh and ./package.sh build there too); the
# lock is let go once the programs are built.
lock_build build
cmake --preset default >/dev/null
# korvant brings the stand-in simulator and the demo's data along (staged beside it).
cmake --build --preset default -j "$(nproc)" --target korvant korvant-page

if [ "$screenshots" -eq 1 ]; then
    cmake --build --preset default -j "$(nproc)" --target korvant-screens
    unlock_build
    exec "$repo/build/tools/screens/korvant-screens" "$repo/docs/screens"
fi
unlock_build

demo="$repo/build/demo"
season="$demo/season"
if [ "$fresh" -eq 1 ]; then
    rm -rf "$demo"
fi

# korvant lays the demo out itself (as the installed `korvant --demo` does), unless it is
# there, and runs its season.
status=0
"$repo/build/src/season/korvant" --demo "$demo" || status=$?

# After a scored race, the season as a web page: standings, chart and every race.
if [ -f "$season/korvant.pts" ] && "$repo/build/src/page/korvant-page" "$season" >/dev/null; then
    echo "The season's web page: $season/season.html"
fi
exit "$status"
