#!/bin/sh
# Builds SDL2 and GoogleTest for the Windows cross-build from Debian's own source packages and
# caches them in the build folder, once: tools/windows-deps.sh [build folder]
# (default build-windows). Beside them, a DOSBox for the tests that run DOS programs under wine
# (deps/prefix/bin/dosbox.exe), built from Debian's dosbox over a static SDL 1.2 of its own
# (deps/sdl12), with a cache stamp of its own so that an existing cache only gains it.
# The sources come through apt-get source with an apt setup of this script's own (the system's
# Debian entries as deb-src), so the system's apt is left as it is.
# Needs: apt-get, dpkg-dev, cmake, make, g++-mingw-w64-x86-64-posix.
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build-windows}
mkdir -p "$build"
build=$(cd "$build" && pwd)  # apt takes a relative folder as one below /etc/apt
deps=$build/deps
prefix=$deps/prefix
toolchain=$here/cmake/mingw-w64-x86_64.cmake

if [ -f "$prefix/.done" ] && [ -f "$prefix/.dosbox-done" ]; then
    echo "windows-deps: cached in $prefix"
    exit 0
fi
# With a cache outside the clone (KORVANT_CACHE, tools/cache.sh), everything is made there once
# for its key (this script, the toolchain file, the Debian versions of the sources and of the
# compiler) and the build folder's deps/prefix is a link to it.
. "$here/tools/cache.sh"
if cache_lock windows-deps; then
    key=$(cache_key "$here/tools/windows-deps.sh" "$toolchain" -- libsdl2-dev googletest \
        dosbox libsdl1.2-dev g++-mingw-w64-x86-64-posix)
    deps=$(cache_folder windows-deps "$key")
    mkdir -p "$build/deps"
    rm -rf "$prefix"
    ln -s "$deps/prefix" "$prefix"
    prefix=$deps/prefix
    if [ -f "$prefix/.done" ] && [ -f "$prefix/.dosbox-done" ]; then
        echo "windows-deps: cached in $prefix (key $key)"
        exit 0
    fi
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

if [ ! -f "$prefix/.done" ]; then
    (cd "$deps/src" && apt_own source libsdl2 googletest)
    cross_build libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
    cross_build googletest -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON -Dgtest_force_shared_crt=ON
    touch "$prefix/.done"
fi

# DOSBox's source, unpacked by apt with Debian's patches applied. When the mirror gives the
# upstream tarball but not Debian's own (a mirror that lacks it), the upstream source is built
# as it is: Debian's patches of this version fix spellings, the manual page, format strings and
# a key-up event, nothing the tests use.
dosbox_source() {
    (cd "$deps/src" && apt_own source dosbox >&2) || true
    if source_of dosbox 2>/dev/null; then
        return 0
    fi
    for t in "$deps/src"/dosbox_*.orig.tar.gz; do
        [ -f "$t" ] || continue
        echo "windows-deps: Debian's dosbox patches not fetched; building $(basename "$t")" >&2
        tar -xzf "$t" -C "$deps/src" >&2
        source_of dosbox
        return 0
    done
    echo "windows-deps: no dosbox source fetched" >&2
    return 1
}

# SDL 1.2 static, for DOSBox alone (its own prefix keeps SDL2's clean); without OpenGL, and its
# output left on the console rather than in stdout.txt.
build_sdl12() {
    (cd "$deps/src" && apt_own source libsdl1.2)
    mkdir -p "$deps/build-libsdl1.2"
    (cd "$deps/build-libsdl1.2" &&
        "$(source_of libsdl1.2)/configure" --host="$mingw" CC="$mingw-gcc-posix" \
            --prefix="$deps/sdl12" --disable-shared --enable-static --disable-video-opengl \
            --disable-stdio-redirect &&
        make -j "${JOBS:-$(nproc)}" && make install)
}

# DOSBox linked statically, so that dosbox.exe runs alone; the optional SDL_net, SDL_sound,
# libpng and curses are not there for mingw, and OpenGL and ALSA are left out.
build_dosbox() {
    src=$(dosbox_source)
    # The generated build files count as newer than the patched sources they come from: the
    # build has no autotools to make them again.
    touch "$src/aclocal.m4" "$src/configure" "$src/config.h.in"
    find "$src" -name Makefile.in -exec touch {} +
    # g++ refuses, for 64-bit Windows, the cast of the MIDI event handle to a 32-bit DWORD.
    sed -i 's/(DWORD)m_event/(DWORD_PTR)m_event/' "$src/src/gui/midi_win32.h"
    mkdir -p "$deps/build-dosbox" "$prefix/bin"
    (cd "$deps/build-dosbox" &&
        "$src/configure" --host="$mingw" CC="$mingw-gcc-posix" CXX="$mingw-g++-posix" \
            --with-sdl-prefix="$deps/sdl12" --disable-sdltest --disable-opengl \
            --disable-alsa-midi LDFLAGS=-static &&
        make -j "${JOBS:-$(nproc)}")
    "$mingw-strip" -o "$prefix/bin/dosbox.exe" "$deps/build-dosbox/src/dosbox.exe"
}

if [ ! -f "$prefix/.dosbox-done" ]; then
    mingw=x86_64-w64-mingw32
    build_sdl12
    build_dosbox
    touch "$prefix/.dosbox-done"
fi
echo "windows-deps: built in $prefix"
