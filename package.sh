#!/usr/bin/env bash
# Builds the Debian package of korvant and m-forge and the Windows release: installs what is
# missing, builds into build/ and runs CPack there, then cross-builds for Windows into
# build-windows/ (SDL2 and GoogleTest for it are built once by tools/windows-deps.sh) and zips
# the release. Both land in build/, e.g. build/korvant_1.0.0_amd64.deb (install it with:
# apt-get install ./build/korvant_1.0.0_amd64.deb) and build/korvant-1.0.0-windows-x86_64.zip.
set -euo pipefail
cd "$(dirname "$0")"
source tools/ensure-deps.sh
KORVANT_PACKAGES+=(dpkg-dev file)  # dpkg-shlibdeps works out the package's dependencies
KORVANT_PACKAGES+=("${KORVANT_WINDOWS_BUILD_PACKAGES[@]}")
ensure_deps
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
(cd build && cpack -G DEB)

tools/windows-deps.sh build-windows
cmake --preset windows >/dev/null
cmake --build build-windows -j "$(nproc)" --target windows_release
cp build-windows/korvant-*-windows-x86_64.zip build/
echo "The Windows release: $(ls build/korvant-*-windows-x86_64.zip)"
