#!/bin/sh
# Builds SDL2 and GoogleTest for the Windows cross-build from Debian's own source packages and
# caches them in the build folder, once: tools/windows-deps.sh [build folder]
# (default build-windows). The sources come through apt-get source with an apt setup of this
# script's own (the system's Debian entries as deb-src), so the system's apt is left as it is.
# Needs: apt-get, dpkg-dev, cmake, g++-mingw-w64-x86-64-posix.
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build-windows}
mkdir -p "$build"
build=$(cd "$build" && pwd)  # apt takes a relative folder as one below /etc/apt
deps=$build/deps
prefix=$deps/prefix
toolchain=$here/cmake/mingw-w64-x86_64.cmake

if [ -f "$prefix/.done" ]; then
    echo "windows-deps: cached in $prefix"
    exit 0
fi
mkdir -p "$deps/apt/sources.list.d" "$deps/apt/lists/partial" "$deps/src" "$prefix"
: >"$deps/apt/sources.list"

# The system's Debian entries (deb822 files), turned into source entries.
found=no
for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    grep -q '^Types:.*deb' "$f" || continue
    sed 's/^Types:.*/Types: deb-src/' "$f" >"$deps/apt/sources.list.d/$(basename "$f")"
    found=yes
done
if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >"$deps/apt/sources.list.d/system.list"
    [ -s "$deps/apt/sources.list.d/system.list" ] && found=yes
fi
if [ "$found" = no ]; then
    echo "windows-deps: no Debian entries in /etc/apt to make source entries from" >&2
    exit 1
fi

apt_own() {
    apt-get -q -o Dir::Etc::SourceList="$deps/apt/sources.list" \
        -o Dir::Etc::SourceParts="$deps/apt/sources.list.d" \
        -o Dir::State::Lists="$deps/apt/lists" "$@"
}
apt_own update
(cd "$deps/src" && apt_own source libsdl2 googletest)

source_of() {
    for d in "$deps/src/$1"-*/; do
        [ -d "$d" ] && echo "${d%/}" && return 0
    done
    echo "windows-deps: no source folder for $1" >&2
    return 1
}

cross_build() {
    name=$1
    shift
    cmake -S "$(source_of "$name")" -B "$deps/build-$name" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@"
    cmake --build "$deps/build-$name" -j "${JOBS:-$(nproc)}"
    cmake --install "$deps/build-$name"
}

cross_build libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
cross_build googletest -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON -Dgtest_force_shared_crt=ON
touch "$prefix/.done"
echo "windows-deps: built in $prefix"
