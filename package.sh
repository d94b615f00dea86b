#!/usr/bin/env bash
# Builds the Debian package of korvant and m-forge, the Windows release, or both:
#
#   ./package.sh          both
#   ./package.sh deb      the Debian package alone: built into build/ and packed by CPack,
#                         build/korvant_1.0.0_amd64.deb (install it with:
#                         apt-get install ./build/korvant_1.0.0_amd64.deb)
#   ./package.sh windows  the Windows release alone: cross-built into build-windows/ (SDL2 and
#                         GoogleTest for it are built once by tools/windows-deps.sh), zipped and
#                         made an installer of: build/korvant-1.0.0-windows-x86_64.zip and
#                         build/korvant-1.0.0-windows-x86_64-setup.exe
#
# Installs what is missing first; each build folder is locked while it is built. With CI=true
# the Debian package is packed from the `ci` build (build-ci/, as ./test.sh builds it there).
set -euo pipefail
cd "$(dirname "$0")"

what=${1:-both}
case "$what" in
    deb | windows | both) ;;
    *)
        echo "usage: $0 [deb | windows]" >&2
        exit 2
        ;;
esac

source tools/ensure-deps.sh
source tools/build-lock.sh
if [ "$what" != windows ]; then
    KORVANT_PACKAGES+=(dpkg-dev file)  # dpkg-shlibdeps works out the package's dependencies
fi
if [ "$what" != deb ]; then
    KORVANT_PACKAGES+=("${KORVANT_WINDOWS_BUILD_PACKAGES[@]}")
fi
ensure_deps

deb() {
    local preset=default folder=build
    if [ "${CI:-}" = true ]; then
        preset=ci
        folder=build-ci
    fi
    lock_build "$folder"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$(nproc)"
    (cd "$folder" && cpack -G DEB)
    unlock_build
}

windows() {
    lock_build build-windows
    tools/windows-deps.sh build-windows
    cmake --preset windows >/dev/null
    cmake --build build-windows -j "$(nproc)" --target windows_release
    unlock_build
    mkdir -p build
    cp build-windows/korvant-*-windows-x86_64.zip build-windows/korvant-*-windows-x86_64-setup.exe \
        build/
    echo "The Windows release: $(ls build/korvant-*-windows-x86_64.zip build/korvant-*-windows-x86_64-setup.exe)"
}

case "$what" in
    deb) deb ;;
    windows) windows ;;
    both)
        deb
        windows
        ;;
esac
