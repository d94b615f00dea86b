#!/usr/bin/env bash
# Builds the Debian package of korvant and m-forge: installs what is missing, builds into
# build/ and runs CPack there. The package lands in build/, e.g. build/korvant_1.0.0_amd64.deb;
# install it with: apt-get install ./build/korvant_1.0.0_amd64.deb
set -euo pipefail
cd "$(dirname "$0")"
source tools/ensure-deps.sh
KORVANT_PACKAGES+=(dpkg-dev file)  # dpkg-shlibdeps works out the package's dependencies
ensure_deps
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
(cd build && cpack -G DEB)
