#!/usr/bin/env bash
# The analysers CI runs over the sources; each fails on any finding (coverage excepted):
#
#   tools/analyse.sh format           clang-format --dry-run --Werror over every C++ file
#   tools/analyse.sh shell            shellcheck over every shell script
#   tools/analyse.sh tidy BUILD       clang-tidy (.clang-tidy) over every translation unit of
#                                     src/ and tools/ in BUILD/compile_commands.json
#   tools/analyse.sh coverage BUILD [SOURCES]
#                                     the lines and branches of src/ and tools/ that the tests
#                                     of BUILD (the `coverage` preset, tests run; built from
#                                     SOURCES, this clone unless given) reached, by gcovr:
#                                     shown, not enforced; the report is BUILD/coverage.txt
#                                     (never /dev/null: gcovr, run as root, removes what it
#                                     writes over)
#
# The files are those git knows of in the clone. Needs clang-format, shellcheck, clang-tidy
# (run-clang-tidy for the parallel run) and gcovr.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc)

cpp_files() {
    git ls-files -z -- '*.cpp' '*.h' '*.cc' '*.hpp'
}

# Every tracked file named *.sh or starting with a shebang of sh or bash.
shell_scripts() {
    local file
    while IFS= read -r -d '' file; do
        case "$file" in
            *.sh) printf '%s\0' "$file" ;;
            *) head -n1 -- "$file" 2>/dev/null | grep -qE '^#!.*/(env +)?(ba|da)?sh\b' &&
                printf '%s\0' "$file" ;;
        esac
    done < <(git ls-files -z)
}

format() {
    cpp_files | xargs -0 clang-format --dry-run --Werror
    echo "clang-format: $(cpp_files | tr -cd '\0' | wc -c) C++ files as .clang-format has them"
}

shell() {
    shell_scripts | xargs -0 shellcheck -x
    echo "shellcheck: $(shell_scripts | tr -cd '\0' | wc -c) scripts without a finding"
}

tidy() {
    local build=${1:?usage: tools/analyse.sh tidy BUILD}
    [ -f "$build/compile_commands.json" ] || {
        echo "analyse: no $build/compile_commands.json (configure $build first)" >&2
        exit 1
    }
    local units="$root/(src|tools)/"
    if command -v run-clang-tidy >/dev/null 2>&1; then
        run-clang-tidy -p "$build" -j "$jobs" -quiet "$units"
    else
        python3 -c 'import json, re, sys
for e in json.load(open(sys.argv[1])):
    if re.search(sys.argv[2], e["file"]): print(e["file"])' "$build/compile_commands.json" "$units" |
            xargs -P "$jobs" -n 4 clang-tidy -p "$build" --quiet
    fi
    echo "clang-tidy: no finding"
}

coverage() {
    local build=${1:?usage: tools/analyse.sh coverage BUILD [SOURCES]} sources=${2:-$root}
    gcovr --root "$sources" --object-directory "$build" --filter "$sources/src/" \
        --filter "$sources/tools/" --exclude-throw-branches --exclude-unreachable-branches \
        -j "$jobs" --print-summary --output "$build/coverage.txt"
}

case "${1:-}" in
    format | shell) "$1" ;;
    tidy) tidy "${2:-}" ;;
    coverage) coverage "${2:-}" "${3:-}" ;;
    *)
        echo "usage: tools/analyse.sh format | shell | tidy BUILD | coverage BUILD [SOURCES]" >&2
        exit 2
        ;;
esac
