#!/usr/bin/env bash
# The layering check: passes on a tree whose includes run downward, fails (naming the file and
# line) on one include that runs upward and on one that runs sideways.
set -euo pipefail
check="$1"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

write() {
    mkdir -p "$(dirname "$tree/$1")"
    printf '%s\n' "$2" > "$tree/$1"
}

write src/screen/panels.cpp '#include "screen/panels.h"
#include "records/context.h"
#include "platform/files.h"
#include <vector>'
write src/season/menu.cpp '#include "simulator/sessions.h"
#include "scoring/standings.h"'
write tools/standin_sim/main.cpp '#include "field.h"
#include "records/roster_layout.h"'
"$check" "$tree" > "$tree/out.txt" || { cat "$tree/out.txt"; echo "FAIL: downward includes refused"; exit 1; }

# Upward: the screen reading the season's code.
write src/screen/menu_screen.h '#pragma once
#include "season/state.h"'
if "$check" "$tree" > "$tree/out.txt"; then
    echo "FAIL: an upward include passed"
    exit 1
fi
grep -q 'src/screen/menu_screen.h:2: includes "season/state.h"' "$tree/out.txt" ||
    { cat "$tree/out.txt"; echo "FAIL: the upward include is not named"; exit 1; }
rm "$tree/src/screen/menu_screen.h"

# Sideways: m-forge reading the simulator's code.
write src/carset_tool/roster_patch.cpp '#include "simulator/roster_layout.h"'
if "$check" "$tree" > "$tree/out.txt"; then
    echo "FAIL: a sideways include passed"
    exit 1
fi
grep -q 'src/carset_tool/roster_patch.cpp:1: includes "simulator/roster_layout.h"' "$tree/out.txt" ||
    { cat "$tree/out.txt"; echo "FAIL: the sideways include is not named"; exit 1; }
echo "check-layers test: passed"
