#!/usr/bin/env bash
# Builds a preset and runs its tests as a user without privileges, so that no test passes
# only because CI runs as root: tools/ci-as-user.sh PRESET. Run as root, the user is korvant-ci
# (made when missing); it gets a copy of the tracked files in a scratch folder of its own (a
# clone below /root is not its to read) and builds there. Run as anyone else, it builds in the
# clone as that user. For the `coverage` preset it then prints gcovr's figure.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:?usage: tools/ci-as-user.sh PRESET}
user=korvant-ci

steps() {  # the build and the tests, in the sources' folder $1
    cd "$1"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$(nproc)"
    ctest --preset "$preset" -j "$(nproc)" </dev/null
}

tree=$(pwd)
if [ "$(id -u)" -ne 0 ]; then
    steps "$tree"
else
    # (Another run may make the user at the same moment: then it is there all the same.)
    id -u "$user" >/dev/null 2>&1 || useradd --create-home --shell /bin/bash "$user" ||
        id -u "$user" >/dev/null
    tree=$(mktemp -d /tmp/korvant-ci-tree.XXXXXX)
    trap 'rm -rf "$tree"' EXIT
    git ls-files -z | xargs -0 cp --parents -t "$tree"
    chown -R "$user:" "$tree"
    echo "ci-as-user: $preset built and tested as $user in $tree"
    # A fresh environment of the user's own (HOME, PATH), with what CI tells the tests.
    setpriv --reuid="$user" --regid="$user" --init-groups --reset-env \
        env KORVANT_REQUIRE_BROWSER="${KORVANT_REQUIRE_BROWSER:-}" \
        bash -c "$(declare -f steps); preset=$preset; steps \"\$1\"" _ "$tree"
fi

if [ "$preset" = coverage ]; then
    tools/analyse.sh coverage "$tree/build-$preset" "$tree"
fi
