#!/usr/bin/env bash
# The layering check on a small tree of its own: the tree as it should be passes; each way of
# getting an include past the layering (one change to the tree at a time) fails, naming the
# file and line.
set -euo pipefail
check="$1"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
failed=0

write() {
    mkdir -p "$(dirname "$tree/$1")"
    printf '%s\n' "$2" > "$tree/$1"
}

# The tree's layering, as its build links the libraries (the check reads it from there):
# comments name no library, a call may run over several lines, and a folder sees what the
# libraries it links see.
write src/platform/CMakeLists.txt 'korvant_library(korvant_platform)'
write src/dos/CMakeLists.txt 'korvant_library(korvant_dos DEPS korvant_platform)'
write src/formats/CMakeLists.txt '# Fields only: korvant_dos is not linked here.
korvant_library(korvant_formats DEPS korvant_platform)'
write src/records/CMakeLists.txt 'korvant_library(korvant_records DEPS korvant_formats korvant_platform)'
write src/scoring/CMakeLists.txt 'korvant_library(korvant_scoring DEPS korvant_records)'
write src/screen/CMakeLists.txt 'korvant_library(korvant_screen DEPS korvant_scoring)
target_link_libraries(korvant_screen PRIVATE korvant_sdl2)'
write src/simulator/CMakeLists.txt 'korvant_library(korvant_simulator DEPS korvant_dos korvant_screen)'
write src/season/CMakeLists.txt 'korvant_library(korvant_season EXCLUDE main.cpp
    DEPS korvant_simulator)
add_executable(korvant main.cpp)
target_link_libraries(korvant PRIVATE korvant_season)'
write src/page/CMakeLists.txt 'korvant_library(korvant_page DEPS korvant_scoring)'
write src/carset_tool/CMakeLists.txt 'korvant_library(mforge_lib DEPS korvant_records korvant_dos)'
write src/testkit/CMakeLists.txt 'korvant_library(korvant_testkit DEPS korvant_records)'
write tools/standin_sim/CMakeLists.txt 'add_executable(standin-sim main.cpp)
target_link_libraries(standin-sim PRIVATE korvant_records korvant_dos)'
write tools/icon/CMakeLists.txt 'add_executable(korvant-icon main.cpp)
target_link_libraries(korvant-icon PRIVATE korvant_screen)'
write tools/screens/CMakeLists.txt 'add_executable(korvant-screens scenes.cpp)
target_link_libraries(korvant-screens PRIVATE korvant_season korvant_testkit ZLIB::ZLIB)'

# A tree whose includes all run downward, in the spellings the sources use.
write src/platform/files.h '#pragma once
#include <string>
#include <sys/stat.h>'
write src/platform/files.cpp '#include "platform/files.h"
#include "files.h"'
write src/dos/batch.h '#pragma once
#include "platform/files.h"'
write src/dos/detail/batch_internal.h '#pragma once
#include "dos/batch.h"'
write src/dos/batch.cpp '#include "dos/detail/batch_internal.h"
#include "detail/batch_internal.h"'
write src/formats/fields.h '#pragma once'
write src/records/context.h '#pragma once
#include "platform/files.h"
#include "formats/fields.h"'
write src/scoring/driver_table.cpp '#include "records/context.h"'
write src/scoring/standings.cpp '#include "records/context.h"'
write src/screen/panels.h '#pragma once
#include "records/context.h"'
write src/screen/panels.cpp '#include "screen/panels.h"
#include "panels.h"
#include "scoring/driver_table.h"
#include <vector>
#include <SDL.h>'
write src/screen/fontgen/fontgen.cpp '#include "formats/fields.h"
// #include "season/state.h" in a comment
/* and in a block comment:
#include "season/state.h"
*/
const char* text = "#include \"season/state.h\"";
const char* raw = R"x(
#include "season/state.h"
)x";
long million = 1'"'"'000'"'"'000; /* a comment after digit separators */'
write src/simulator/sessions.cpp '#include "screen/panels.h"
#include "dos/batch.h"'
write src/season/state.h '#pragma once'
write src/season/state_file.h '#pragma once'
write src/season/menu.cpp '#include "simulator/sessions.h"
#  include   "screen/panels.h"
#include <season/state.h>'
write src/page/season_page.cpp '#include "scoring/driver_table.h"
#include "records/context.h"'
write src/carset_tool/pack.cpp '#include "dos/batch.h"
#include "records/context.h"'
write src/testkit/scratch_folder.h '#pragma once
#include "platform/files.h"'
write tools/standin_sim/field.h '#pragma once'
write tools/standin_sim/main.cpp '#include "field.h"
#include "records/context.h"'
write tools/icon/main.cpp '#include "screen/panels.h"'
write tools/screens/scenes.cpp '#include "season/state.h"
#include "testkit/scratch_folder.h"'
write tests/support/temp_folder.h '#pragma once
#include "testkit/scratch_folder.h"'
write tests/season/menu_test.cpp '#include "support/temp_folder.h"
#include "season/state.h"
#include <gtest/gtest.h>'
write fuzz/support/season_install.h '#pragma once'
write fuzz/calendar_fuzz.cpp '#include "support/season_install.h"
#include "season/state.h"
#include "testkit/scratch_folder.h"'
write bench/scoring_bench.cpp '#include "scoring/driver_table.h"
#include <benchmark/benchmark.h>'

if ! "$check" "$tree" > "$tree/out.txt"; then
    cat "$tree/out.txt"
    echo "FAIL: a tree whose includes run downward was refused"
    failed=1
fi

# Each case: a file (new, or one of the tree's, changed for the case), its text, and what the
# report must name. The tree is put back after each case.
expect_refused() {
    local file="$1" content="$2" named="$3" saved=""
    [[ -e "$tree/$file" ]] && saved=$(cat "$tree/$file")
    write "$file" "$content"
    if "$check" "$tree" > "$tree/out.txt"; then
        echo "FAIL: $file passed with: $content"
        failed=1
    elif ! grep -qF -- "$named" "$tree/out.txt"; then
        cat "$tree/out.txt"
        echo "FAIL: $file: the report does not name: $named"
        failed=1
    fi
    if [[ -n "$saved" ]]; then
        printf '%s\n' "$saved" > "$tree/$file"
    else
        rm "$tree/$file"
        local folder
        folder=$(dirname "$file")
        while [[ "$folder" != . ]] && rmdir "$tree/$folder" 2>/dev/null; do
            folder=$(dirname "$folder")
        done
    fi
}

# Upward and sideways, in the plain spelling.
expect_refused src/screen/menu_screen.h '#pragma once
#include "season/state.h"' 'src/screen/menu_screen.h:2: includes "season/state.h"'
expect_refused src/carset_tool/roster_patch.cpp '#include "simulator/sessions.h"' \
    'src/carset_tool/roster_patch.cpp:1: includes "simulator/sessions.h"'
expect_refused tools/standin_sim/field.cpp '#include "screen/panels.h"' \
    'tools/standin_sim/field.cpp:1: includes "screen/panels.h"'
expect_refused src/page/korvant_page.cpp '#include "season/state.h"' \
    'src/page/korvant_page.cpp:1: includes "season/state.h"'
expect_refused src/page/korvant_page.cpp '#include "dos/batch.h"' \
    'src/page/korvant_page.cpp:1: includes "dos/batch.h"'
expect_refused src/formats/fields.cpp '#include "dos/batch.h"' \
    'src/formats/fields.cpp:1: includes "dos/batch.h"'
expect_refused src/dos/wildcards.cpp '#include "formats/fields.h"' \
    'src/dos/wildcards.cpp:1: includes "formats/fields.h"'
expect_refused src/records/season.h '#include "scoring/standings.h"' \
    'src/records/season.h:1: includes "scoring/standings.h"'
expect_refused src/scoring/driver_table.cpp '#include "screen/panels.h"' \
    'src/scoring/driver_table.cpp:1: includes "screen/panels.h"'
expect_refused src/screen/panels.cpp '#include "testkit/scratch_folder.h"' \
    'src/screen/panels.cpp:1: includes "testkit/scratch_folder.h"'

# Other spellings of the same include.
expect_refused src/screen/menu_screen.cpp '#include <season/state.h>' \
    'src/screen/menu_screen.cpp:1: includes <season/state.h>'
expect_refused src/screen/menu_screen.cpp '#include "../season/state.h"' \
    'src/screen/menu_screen.cpp:1: includes "../season/state.h"'
expect_refused src/screen/menu_screen.cpp '#include "platform/../season/state.h"' \
    'src/screen/menu_screen.cpp:1: includes "platform/../season/state.h"'
expect_refused src/screen/menu_screen.cpp '#include "./../season/./state.h"' \
    'src/screen/menu_screen.cpp:1: includes "./../season/./state.h"'
expect_refused src/screen/menu_screen.cpp '#include "..\season\state.h"' \
    'src/screen/menu_screen.cpp:1: includes "..\season\state.h"'
expect_refused src/screen/menu_screen.cpp '#include "Season/State.h"' \
    'src/screen/menu_screen.cpp:1: includes "Season/State.h"'
expect_refused src/screen/menu_screen.cpp '  #  include "season/state.h"' \
    'src/screen/menu_screen.cpp:1: includes "season/state.h"'
expect_refused src/screen/menu_screen.cpp '#/* a comment */include "season/state.h"' \
    'src/screen/menu_screen.cpp:1: includes "season/state.h"'
expect_refused src/screen/menu_screen.cpp '/* a comment
*/ #include "season/state.h"' 'src/screen/menu_screen.cpp:2: includes "season/state.h"'
expect_refused src/screen/menu_screen.cpp '#include \
"season/state.h"' 'src/screen/menu_screen.cpp:1: includes "season/state.h"'
expect_refused src/screen/menu_screen.cpp '%:include "season/state.h"' \
    'src/screen/menu_screen.cpp:1: includes "season/state.h"'
expect_refused src/screen/menu_screen.cpp '#include_next <season/state.h>' \
    'src/screen/menu_screen.cpp:1: includes <season/state.h>'
expect_refused src/screen/menu_screen.cpp '#import "season/state.h"' \
    'src/screen/menu_screen.cpp:1: includes "season/state.h"'
expect_refused src/screen/menu_screen.cpp '#include"season/state.h"' \
    'src/screen/menu_screen.cpp:1: includes "season/state.h"'
expect_refused src/screen/menu_screen.cpp '#include "season/not_yet_written.h"' \
    'src/screen/menu_screen.cpp:1: includes "season/not_yet_written.h"'
# Reached through an extra include folder (src/season on the screen's include path).
expect_refused src/screen/menu_screen.cpp '#include "state_file.h"' \
    'src/screen/menu_screen.cpp:1: includes "state_file.h" (src/season/state_file.h)'
# Reached from the repository's root, or by a path the check cannot follow.
expect_refused src/screen/menu_screen.cpp '#include "src/season/state.h"' \
    'src/screen/menu_screen.cpp:1: includes "src/season/state.h"'
expect_refused src/screen/menu_screen.cpp "#include \"$tree/src/season/state.h\"" \
    'src/screen/menu_screen.cpp:1: includes'
expect_refused src/screen/menu_screen.cpp '#include "../../../../../../../../etc/passwd"' \
    'src/screen/menu_screen.cpp:1: includes "../../../../../../../../etc/passwd", which leads out'
expect_refused src/screen/menu_screen.cpp '#define SEASON "season/state.h"
#include SEASON' 'src/screen/menu_screen.cpp:2: #include names no file directly'

# The table follows the build: a library no longer linked is no longer seen, nor what it links.
expect_refused src/simulator/CMakeLists.txt 'korvant_library(korvant_simulator DEPS korvant_screen)' \
    'src/simulator/sessions.cpp:2: includes "dos/batch.h"'
expect_refused src/season/CMakeLists.txt 'korvant_library(korvant_season DEPS korvant_dos)' \
    'src/season/menu.cpp:1: includes "simulator/sessions.h"'

# A folder the table does not name, and a source file in no folder.
expect_refused src/engine/engine.cpp '#include "platform/files.h"' \
    'src/engine: a source folder the layering table does not name'
expect_refused tools/fixer/main.cpp '#include "platform/files.h"' \
    'tools/fixer: a source folder the layering table does not name'
expect_refused src/loose.cpp '#include "platform/files.h"' \
    'src/loose.cpp: a source file in no folder of the layering table'

# tests/ from outside tests/, whatever the spelling and whoever asks.
expect_refused tools/screens/scenes.cpp '#include "support/temp_folder.h"' \
    'tools/screens/scenes.cpp:1: includes "support/temp_folder.h" (tests/support/temp_folder.h); nothing outside tests/'
expect_refused fuzz/roster_fuzz.cpp '#include "../tests/support/temp_folder.h"' \
    'fuzz/roster_fuzz.cpp:1: includes "../tests/support/temp_folder.h"'
expect_refused bench/carset_bench.cpp '#include "tests/support/temp_folder.h"' \
    'bench/carset_bench.cpp:1: includes "tests/support/temp_folder.h"'
expect_refused src/testkit/scratch_folder.cpp '#include <support/temp_folder.h>' \
    'src/testkit/scratch_folder.cpp:1: includes <support/temp_folder.h>'
expect_refused src/season/menu.cpp '#include "../../tests/support/temp_folder.h"' \
    'src/season/menu.cpp:1: includes "../../tests/support/temp_folder.h"'

# A private header from another folder, tests included.
expect_refused src/simulator/launch.cpp '#include "dos/detail/batch_internal.h"' \
    'src/simulator/launch.cpp:1: includes "dos/detail/batch_internal.h" (src/dos/detail/batch_internal.h), a private header of src/dos'
expect_refused src/simulator/launch.cpp '#include "batch_internal.h"' \
    'src/simulator/launch.cpp:1: includes "batch_internal.h" (src/dos/detail/batch_internal.h), a private header'
expect_refused tests/dos/batch_test.cpp '#include "dos/detail/batch_internal.h"' \
    'tests/dos/batch_test.cpp:1: includes "dos/detail/batch_internal.h"'

# A symbolic link that makes a folder look like another.
ln -s ../season "$tree/src/screen/lower"
if "$check" "$tree" > "$tree/out.txt"; then
    echo "FAIL: a symbolic link among the sources passed"
    failed=1
elif ! grep -qF 'src/screen/lower: a symbolic link among the sources' "$tree/out.txt"; then
    cat "$tree/out.txt"
    echo "FAIL: the symbolic link is not named"
    failed=1
fi
rm "$tree/src/screen/lower"

# The tree passes again once every case is put back.
if ! "$check" "$tree" > "$tree/out.txt"; then
    cat "$tree/out.txt"
    echo "FAIL: the tree was not put back"
    failed=1
fi

((failed == 0)) || exit 1
echo "check-layers test: passed"
