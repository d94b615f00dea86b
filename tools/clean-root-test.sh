#!/usr/bin/env bash
# The Debian package as a new player meets it, in a fresh Debian root without build tools:
# the root is made with debootstrap from the machine's own Debian mirror, a display server and
# a window manager are installed in it, then the package; a user of the root plays one race of
# `korvant --demo` in a real window with keys sent as a player types them (the README's table),
# writes the season's page with korvant-page, and the package is purged, which must leave the
# root as it was before the package came.
#
#   tools/clean-root-test.sh PACKAGE.deb ROOT-FOLDER   (as root; ROOT-FOLDER is made anew and
#                                                       removed at the end)
#
# Exits 77 (skipped) when it is not run as root or debootstrap is missing. The same file runs
# inside the root ("--inside") and as the player ("--play").
set -euo pipefail

skipped=77
here=$(realpath "$0")
# The window, the keys and one race of the demo (copied into the root beside this file).
# shellcheck source=tools/demo-play.sh
source "$(dirname "$here")/demo-play.sh"

fail() {
    echo "clean-root test: FAIL: $*" >&2
    exit 1
}
say() { echo "clean-root test: $*"; }

# --- as the player: one race of the demo season ------------------------------------------------

play() {
    local work=$HOME/clean-root-run
    mkdir -p "$work"
    : >"$work/display"
    Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$work/display" 2>"$work/xvfb.log" &
    xvfb=$!
    wm=
    korvant=
    trap 'kill $korvant $wm $xvfb 2>/dev/null || true' EXIT
    wait_for 100 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    DISPLAY=":$(head -1 "$work/display")"
    export DISPLAY
    openbox >"$work/openbox.log" 2>&1 &
    wm=$!
    sleep 1

    # The desktop entry the first time: a box offers the demo; "n" brings the box that tells how
    # to start korvant on a season folder, and a key ends it without serving any season.
    local desktop_command
    desktop_command=$(sed -n 's/^Exec=//p' /usr/share/applications/korvant.desktop)
    [ -n "$desktop_command" ] || fail "the desktop entry has no Exec line"
    $desktop_command >"$work/korvant.out" 2>"$work/korvant.err" &
    korvant=$!
    next_window
    keys n space
    wait "$korvant" || fail "the desktop entry's first start ended with status $?"
    korvant=
    printed "Bye for now" && fail "the desktop entry's first start served a season"
    [ ! -e "$HOME/.local/share/korvant/demo" ] || fail "no to the demo laid the demo out"
    say "the desktop entry's first start offered the demo"

    korvant --demo >"$work/korvant.out" 2>"$work/korvant.err" &
    korvant=$!
    next_window
    say "korvant --demo opened its window"
    play_race 01 q
    say "the stand-in played the qualifying and the race"
    local status=0
    wait "$korvant" || status=$?
    korvant=
    [ "$status" -eq 0 ] || fail "korvant ended with status $status: $(cat "$work/korvant.err")"
    printed "Bye for now" || fail "korvant did not say goodbye: $(cat "$work/korvant.out")"

    local season=$HOME/.local/share/korvant/demo/season
    for file in korvant.pts 01qual_r.stn 01race.stn 01stand.stn; do
        [ -s "$season/$file" ] || fail "the race left no $file in $season"
    done
    grep -q '<html' "$season/season.html" ||
        fail "korvant did not bring the season's page up to date after the scoring"
    [ "$(od -An -tu1 -N1 "$season/korvant.ini" | tr -d ' ')" = 82 ] ||
        fail "the season did not move on to race 2"
    [ "$(cat "$HOME/.config/korvant/last-season")" = "$season" ] ||
        fail "the season folder was not remembered for the desktop entry"
    say "one race played: standings written, the season at race 2"

    # The desktop entry now: straight into the season served last, at race 2.
    $desktop_command >"$work/korvant.out" 2>"$work/korvant.err" &
    korvant=$!
    next_window
    [ "$(readlink "/proc/$korvant/cwd")" = "$season" ] ||
        fail "the desktop entry serves $(readlink "/proc/$korvant/cwd"), not $season"
    keys n Escape                            # no car-set patch; leave at the menu
    wait "$korvant" || fail "the desktop entry's start on the season ended with status $?"
    korvant=
    printed "Bye for now" || fail "the desktop entry's start did not serve the season"
    say "the desktop entry went back to the season folder served last"

    korvant-page "$season" >"$work/page.out" 2>&1 || fail "korvant-page: $(cat "$work/page.out")"
    grep -q '<html' "$season/season.html" || fail "korvant-page wrote no page"
    say "korvant-page wrote $season/season.html"
}

# --- inside the fresh root, as its root -------------------------------------------------------

# Every file and folder of the root but what changes on its own (package lists and caches,
# logs, the users' homes, run-time and scratch folders).
snapshot() {
    find / -xdev \( -path /proc -o -path /sys -o -path /dev -o -path /run -o -path /tmp \
        -o -path /home -o -path /root -o -path /var/log -o -path /var/cache \
        -o -path /var/lib/apt -o -path /var/lib/dpkg -o -path /etc/ld.so.cache \) -prune \
        -o -print | sort
}

inside() {
    local deb=$1
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends xvfb openbox xdotool x11-utils >/dev/null
    local tool
    for tool in cc gcc g++ c++ cmake make; do
        if command -v "$tool" >/dev/null; then
            fail "the root holds the build tool $tool"
        fi
    done
    useradd --create-home --shell /bin/bash player
    snapshot >/tmp/before.list
    apt-get install -y -qq "$deb" >/dev/null
    say "installed $(dpkg-query -W -f='${Package} ${Version}' korvant) with its dependencies"
    runuser -l player -c "bash $here --play"
    apt-get purge -y -qq korvant >/dev/null
    apt-get autoremove --purge -y -qq >/dev/null
    snapshot >/tmp/after.list
    if ! diff /tmp/before.list /tmp/after.list >/tmp/left.diff; then
        cat /tmp/left.diff >&2
        fail "removing the package left the root changed (above: < gone, > left behind)"
    fi
    say "the package purged: the root is as it was before"
}

# --- on the machine: the root ------------------------------------------------------------------

# The machine's own Debian mirror for its release: the first URI of a source of that suite.
debian_mirror() {
    local codename=$1 file
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        awk -v suite="$codename" '
            /^$/ { if (uri != "" && found) print uri; uri = ""; found = 0 }
            /^URIs:/ { uri = $2 }
            /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == suite) found = 1 }
            END { if (uri != "" && found) print uri }' "$file"
    done
    if [ -f /etc/apt/sources.list ]; then
        awk -v suite="$codename" '$1 == "deb" && $3 == suite { print $2 }' /etc/apt/sources.list
    fi
}

# The fresh root's base: debootstrap's minimal Debian. With a cache outside the clone
# (KORVANT_CACHE, tools/cache.sh) it is made once for its key (this script, the release, the
# mirror and the Debian versions of the base's own packages) and kept there as a tar file.
make_base() {
    local codename=$1 root=$2 mirror=$3 cached key
    # shellcheck source=tools/cache.sh
    source "$(dirname "$here")/cache.sh"
    if cache_lock clean-root; then
        key=$(cache_key "$here" <(echo "$codename $mirror") -- base-files libc6 dpkg apt debootstrap)
        cached=$(cache_folder clean-root "$key")
        if [ -f "$cached/base.tar" ]; then
            say "a $codename root in $root from the cache (key $key)"
            tar -xf "$cached/base.tar" -C "$root" --numeric-owner
            return 0
        fi
    fi
    say "making a $codename root in $root"
    debootstrap --variant=minbase "$codename" "$root" "$mirror" >"$root.debootstrap.log" 2>&1 ||
        fail "debootstrap failed: $(tail -5 "$root.debootstrap.log")"
    rm -f "$root.debootstrap.log"
    if [ -n "${cached:-}" ]; then
        tar -cf "$cached/base.tar.part" -C "$root" --numeric-owner . &&
            mv "$cached/base.tar.part" "$cached/base.tar"
    fi
}

outside() {
    local deb root codename mirror
    deb=$(realpath "$1")
    root=$2
    if [ "$(id -u)" -ne 0 ]; then
        echo "clean-root test skipped: it needs root (debootstrap and chroot)"
        exit "$skipped"
    fi
    if ! command -v debootstrap >/dev/null; then
        echo "clean-root test skipped: debootstrap is missing (Debian: debootstrap)"
        exit "$skipped"
    fi
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:?}")
    mirror=$(debian_mirror "$codename" | head -1)
    [ -n "$mirror" ] || fail "no Debian mirror for $codename in the machine's apt sources"
    rm -rf "$root"
    mkdir -p "$root"
    root=$(realpath "$root")
    clean_root=$root
    trap 'rm -rf "$clean_root"' EXIT
    make_base "$codename" "$root" "$mirror"
    # The machine's sources (with its updates), so that the package's dependencies resolve as
    # they did where it was built.
    if compgen -G '/etc/apt/sources.list.d/debian.sources' >/dev/null; then
        cp /etc/apt/sources.list.d/debian.sources "$root/etc/apt/sources.list.d/"
        rm -f "$root/etc/apt/sources.list"
    fi
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    cp "$deb" "$root/tmp/korvant.deb"
    cp "$here" "$root/tmp/clean-root-test.sh"
    cp "$(dirname "$here")/demo-play.sh" "$root/tmp/demo-play.sh"
    chmod 755 "$root/tmp/clean-root-test.sh"
    # The mounts live in a mount namespace of their own and end with it (the root's path is
    # the inner shell's $1).
    # shellcheck disable=SC2016
    unshare --mount --propagation private bash -c '
        set -e
        mount -t proc proc "$1/proc"
        mount --rbind /dev "$1/dev"
        chroot "$1" /bin/bash /tmp/clean-root-test.sh --inside /tmp/korvant.deb' _ "$root"
    say "passed"
}

case "${1:-}" in
    --play) play ;;
    --inside) inside "$2" ;;
    *) outside "$@" ;;
esac
