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

# One include against the layering: the check must fail and name the file, line and include.
expect_refused() {
    local file="$1" content="$2" named="$3"
    write "$file" "$content"
    if "$check" "$tree" > "$tree/out.txt"; then
        echo "FAIL: $file passed"
        exit 1
    fi
    grep -qF "$named" "$tree/out.txt" || { cat "$tree/out.txt"; echo "FAIL: not named: $named"; exit 1; }
    rm "$tree/$file"
}

# Upward: the screen reading the season's code.
expect_refused src/screen/menu_screen.h '#pragma once
#include "season/state.h"' 'src/screen/menu_screen.h:2: includes "season/state.h"'
# Sideways: m-forge reading the simulator's code.
expect_refused src/carset_tool/roster_patch.cpp '#include "simulator/roster_layout.h"' \
    'src/carset_tool/roster_patch.cpp:1: includes "simulator/roster_layout.h"'
# Sideways: the stand-in simulator reading the screen.
expect_refused tools/standin_sim/field.cpp '#include "screen/graphics.h"' \
    'tools/standin_sim/field.cpp:1: includes "screen/graphics.h"'
# The season page reading the screen or the season's code.
expect_refused src/page/season_page.cpp '#include "scoring/standings.h"
#include "screen/panels.h"' 'src/page/season_page.cpp:2: includes "screen/panels.h"'
expect_refused src/page/korvant_page.cpp '#include "season/calendar.h"' \
    'src/page/korvant_page.cpp:1: includes "season/calendar.h"'
echo "check-layers test: passed"
