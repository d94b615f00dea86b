#!/usr/bin/env bash
# Installs the Debian packages the build needs when any of them is missing.
# Sourced by test.sh and demo.sh; safe to run again.
set -euo pipefail

KORVANT_PACKAGES=(
    cmake                 # build system
    make                  # build tool used by the presets
    g++                   # C++20 compiler
    pkg-config            # finds SDL2
    libsdl2-dev           # the window the screen is shown in
    libgtest-dev          # GoogleTest, for the tests
    libpng-dev            # reads the browser's screenshot in the season page's test
    gzip                  # unpacks the console font at build time
    console-setup-linux   # Lat15-VGA8.psf.gz: the 8 x 8 screen font, compiled in
    hershey-fonts-data    # futural.jhf: the small stroked font, compiled in
    dosbox                # runs DOS programs: the real game, and the tests' tiny DOS programs
    zlib1g-dev            # compresses the screenshots of korvant-screens
    strace                # a test follows the order of m-forge's disk calls
)

missing_packages() {
    local p
    for p in "${KORVANT_PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
            printf '%s\n' "$p"
        fi
    done
}

ensure_deps() {
    local missing
    mapfile -t missing < <(missing_packages)
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing missing Debian packages: ${missing[*]}"
    if [ "$(id -u)" -eq 0 ]; then
        apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
    elif command -v sudo >/dev/null 2>&1; then
        sudo apt-get update -qq && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
    else
        echo "Please install the missing packages first:" >&2
        echo "  apt-get install ${missing[*]}" >&2
        return 1
    fi
}

# What the window test needs (a display server, a window manager, input and window tools, a
# window grabber); installed by CI, optional for ./test.sh, which skips the test without them.
# shellcheck disable=SC2034  # these lists are for the scripts that source this file
KORVANT_WINDOW_TEST_PACKAGES=(xvfb openbox xdotool wmctrl imagemagick x11-utils)

# What the package's checks need (tools/check-package.sh): lintian, desktop-file-validate and
# appstreamcli; and what the clean-root test needs to make a fresh Debian root (debootstrap).
# Installed by CI.
# shellcheck disable=SC2034
KORVANT_PACKAGE_CHECK_PACKAGES=(lintian desktop-file-utils appstream debootstrap)

# The analysers CI runs over the sources (tools/analyse.sh): clang-tidy (with run-clang-tidy),
# clang-format, shellcheck, and gcovr for the coverage figure. Installed by CI.
# shellcheck disable=SC2034
KORVANT_ANALYSER_PACKAGES=(clang-tidy clang-format shellcheck gcovr)

# What the Windows cross-build needs: mingw-w64's compiler (posix threads), dpkg-dev to unpack
# the source packages tools/windows-deps.sh fetches, zip and nsis (makensis) for the release's
# zip and installer (./package.sh), groff for its manuals as text, and zlib for the screenshot
# tool's Windows build; with wine to run the tests and unzip to unpack
# the release in its test. Installed by CI.
KORVANT_WINDOWS_BUILD_PACKAGES=(g++-mingw-w64-x86-64-posix dpkg-dev zip libz-mingw-w64-dev nsis
    groff-base)
# shellcheck disable=SC2034
KORVANT_WINDOWS_PACKAGES=("${KORVANT_WINDOWS_BUILD_PACKAGES[@]}" wine wine64 unzip)

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    ensure_deps
fi
