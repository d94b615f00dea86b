#!/usr/bin/env bash
# Fails on an include that runs upward or sideways between the program's layers, whatever its
# spelling. Usage: tools/check-layers.sh [root]   (root defaults to the repository)
#        tools/check-layers.sh --table [root]     prints the layering table the build gives
#
# Every #include form is read as the preprocessor reads it (lines joined at a backslash,
# comments removed, "#" or "%:", include_next and import too, quotes or angle brackets). Its
# path is resolved as a compiler would find it: against the including file's folder, then
# src/, then tests/ (for tests), fuzz/ or bench/ (for those), with "..", "." and backslashes
# taken apart. A path found nowhere there but present elsewhere in the tree (reached through
# an extra include folder) is judged by where it is. Then:
#   - a file may include only its own folder and the folders of its row in the table, which
#     the build's CMake lists give (below);
#   - every source folder under src/ and tools/ must have a row, and the README's table of the
#     source layout must give each the same folders;
#   - nothing outside tests/ may include tests/;
#   - a header in a detail/ folder is private to the folder above it;
#   - an include by absolute path, one that leads out of the tree, one that names no file
#     (a macro), and a symbolic link among the sources are refused.
set -euo pipefail

print_table=false
if [[ "${1:-}" == --table ]]; then
    print_table=true
    shift
fi
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"

# The layering table comes from the build, the one place it is kept: a folder of src/ that
# makes a library (korvant_library in its CMakeLists.txt) may include the folders of the
# libraries it links (its DEPS, target_link_libraries) and theirs in turn; so may a folder of
# tools/ that links them. A bare name is a folder of src/; "*" is every folder of src/, for
# tests/, fuzz/ and bench/. A folder whose CMakeLists.txt makes or links no library of src/ has
# no row.
declare -A allowed=([tests]="*" [fuzz]="*" [bench]="*")

# The arguments of each call of the CMake command `$2` in the file `$1`, one call a line.
cmake_calls() {
    sed 's/#.*$//' "$1" | tr '\n\t' '  ' | grep -oE "(^|[^A-Za-z0-9_])$2 *\([^)]*\)" |
        sed -E "s/^.*$2 *\(//; s/\)$//" || true
}

declare -A library_folder=()
for list in src/*/CMakeLists.txt; do
    [[ -f "$list" ]] || continue
    while read -r target _; do
        [[ -n "$target" ]] && library_folder[$target]=$(basename "$(dirname "$list")")
    done < <(cmake_calls "$list" korvant_library)
done

declare -A linked=()
for list in src/*/CMakeLists.txt tools/*/CMakeLists.txt; do
    [[ -f "$list" ]] || continue
    area=$(dirname "$list")
    makes=$(cmake_calls "$list" korvant_library)
    folders=""
    for word in $makes $(cmake_calls "$list" target_link_libraries); do
        folder=${library_folder[$word]:-}
        [[ -n "$folder" && "src/$folder" != "$area" && " $folders " != *" $folder "* ]] &&
            folders+=" $folder"
    done
    [[ -n "$makes" || -n "$folders" ]] && linked[$area]="${folders# }"
done

# Each row: the folders linked, and the folders those link, to the end.
for area in "${!linked[@]}"; do
    row=" ${linked[$area]} "
    read -r -a pending <<<"${linked[$area]}"
    while ((${#pending[@]} > 0)); do
        folder=${pending[0]}
        pending=("${pending[@]:1}")
        for next in ${linked[src/$folder]:-}; do
            if [[ "$row" != *" $next "* && "src/$next" != "$area" ]]; then
                row+="$next "
                pending+=("$next")
            fi
        done
    done
    row="${row# }"
    allowed[$area]="${row% }"
done

if $print_table; then
    for area in "${!allowed[@]}"; do printf '%s: %s\n' "$area" "${allowed[$area]}"; done | sort
    exit 0
fi

# TEMPORARY, per file: includes the table refuses that stay only while other work in progress
# moves them. Each line is "including file<TAB>folder it may still include". Remove a line as
# soon as its include is gone; the check says which lines no longer match anything. None at
# present.
exceptions=$(
    cat <<'EOF'
EOF
)

areas="src tools tests fuzz bench"
present=()
for area in $areas; do
    [[ -d "$area" ]] && present+=("$area")
done
((${#present[@]} > 0)) || { echo "check-layers: no source folders under $root"; exit 1; }

failures=0
fail() {
    echo "$1"
    failures=$((failures + 1))
}

# The README's table of the source layout says what the build says: each of its rows of a
# folder of src/ or tools/ names the same folders ("nothing" for none), in any order.
words_sorted() { tr ' ,' '\n' <<<"$1" | grep -v '^$' | grep -vx nothing | sort | tr '\n' ' '; }
if [[ -f README.md ]]; then
    # shellcheck disable=SC2016  # the backticks below are the table's own, not a command
    while IFS=$'\t' read -r area said; do
        if [[ ! -v "allowed[$area]" ]]; then
            fail "README.md: the source layout names $area, which the build makes nothing of"
        elif [[ "$(words_sorted "$said")" != "$(words_sorted "${allowed[$area]}")" ]]; then
            fail "README.md: the source layout gives $area \"$said\", the build \"${allowed[$area]}\""
        fi
    done < <(sed -nE 's/^\| `((src|tools)\/[A-Za-z0-9_]+)\/` \|.*\| ([^|]*) \|$/\1\t\3/p' README.md |
        sed -E 's/ +$//')
fi

# Every source folder has a row, and no symbolic link hides where a file really is.
for folder in src/*/ tools/*/; do
    [[ -d "$folder" ]] || continue
    folder="${folder%/}"
    [[ -v "allowed[$folder]" ]] || fail "$folder: a source folder the layering table does not name"
done
while IFS= read -r -d '' link; do
    fail "$link: a symbolic link among the sources"
done < <(find "${present[@]}" -type l -print0)

table=$(for folder in "${!allowed[@]}"; do printf '%s\t%s\n' "$folder" "${allowed[$folder]}"; done)
known=$(find "${present[@]}" -not -path 'fuzz/corpus/*' \( -type d -printf 'd\t%p\n' -o -type f -printf 'f\t%p\n' \))
sources=$(find "${present[@]}" -type f \( -name '*.cpp' -o -name '*.cc' -o -name '*.cxx' -o \
    -name '*.c' -o -name '*.h' -o -name '*.hh' -o -name '*.hpp' -o -name '*.hxx' -o \
    -name '*.ipp' -o -name '*.inc' -o -name '*.inl' -o -name '*.tpp' \) -print | sort)

report=$(
    printf '%s\n' "$sources" | awk -v table="$table" -v exceptions="$exceptions" -v known="$known" '
function lower(s) { return tolower(s) }

# "a/./b/../c" as "a/c"; backslashes count as separators; "" when it climbs above its start.
function normalize(path,    parts, n, i, out, depth, stack) {
    gsub(/\\/, "/", path)
    n = split(path, parts, "/")
    depth = 0
    for (i = 1; i <= n; i++) {
        if (parts[i] == "" || parts[i] == ".") continue
        if (parts[i] == "..") {
            if (depth == 0) return ""
            depth--
            continue
        }
        stack[++depth] = parts[i]
    }
    out = ""
    for (i = 1; i <= depth; i++) out = out (i > 1 ? "/" : "") stack[i]
    return out == "" ? "." : out
}

function dirname(path) { return path ~ /\// ? substr(path, 1, match(path, /\/[^\/]*$/) - 1) : "." }

function baseName(path) { sub(/^.*\//, "", path); return path }

function join(base, path) { return base == "." || base == "" ? path : base "/" path }

# The folder of the table a file belongs to: src/<name>, tools/<name>, tests, fuzz, bench.
function areaOf(path,    parts, n) {
    n = split(path, parts, "/")
    if ((parts[1] == "src" || parts[1] == "tools") && n >= 3) return parts[1] "/" parts[2]
    return parts[1]
}

# The folder a private header belongs to ("" when it is in no detail/ folder).
function detailOwner(path,    parts, n, i, owner) {
    n = split(path, parts, "/")
    owner = ""
    for (i = 1; i < n; i++) {
        if (parts[i] == "detail") return owner
        owner = owner (i > 1 ? "/" : "") parts[i]
    }
    return ""
}

function mayUse(area, target,    list, n, i, name) {
    if (target == area) return 1
    n = split(rows[area], list, " ")
    for (i = 1; i <= n; i++) {
        name = list[i]
        if (name == "*" && target ~ /^src\//) return 1
        if (name !~ /\// && name != "*") name = "src/" name
        if (name == target) return 1
    }
    return 0
}

function describe(area,    list, n, i, out) {
    n = split(rows[area], list, " ")
    out = ""
    for (i = 1; i <= n; i++) out = out (i > 1 ? " " : "") (list[i] == "*" ? "every folder of src/" : list[i])
    return out == "" ? "its own folder" : out
}

function refuse(message) { print "F\t" file ":" lineNo ": " message }

function judge(target, spec,    owner, tArea) {
    owner = detailOwner(target)
    if (owner != "" && index(lower(file), owner "/") != 1) {
        refuse("includes " spec " (" target "), a private header of " owner)
        return
    }
    tArea = areaOf(target)
    if (tArea == "tests" && area != "tests") {
        refuse("includes " spec " (" target "); nothing outside tests/ may include tests/")
        return
    }
    if (!(area in rows)) return  # reported once for its folder
    if (mayUse(area, tArea)) return
    if ((lower(file) SUBSEP tArea) in excepted) {
        usedException[lower(file) SUBSEP tArea] = 1
        return
    }
    refuse("includes " spec " (" target "); " area " may use only: " describe(area))
}

# Resolves one include path and judges every file it can reach.
function resolveInclude(path, spec,    roots, n, i, candidate, firstFolder, suffix, f, matched, count, same, k) {
    if (path ~ /^[\/\\]/ || path ~ /^[A-Za-z]:/) {
        refuse("includes " spec " by an absolute path")
        return
    }
    path = lower(path)
    n = 0
    roots[++n] = dirname(lower(file))
    roots[++n] = "src"
    if (area == "tests" || area == "fuzz" || area == "bench") roots[++n] = area
    firstFolder = ""
    for (i = 1; i <= n; i++) {
        candidate = normalize(join(roots[i], path))
        if (candidate == "") {
            refuse("includes " spec ", which leads out of the tree")
            return
        }
        if (candidate in isFile) {
            judge(candidate, spec)
            return
        }
        if (firstFolder == "" && (dirname(candidate) in isDir)) firstFolder = candidate
    }
    # Not where the compiler looks first: anywhere else in the tree an include folder could
    # point to.
    matched = 0
    suffix = normalize(path)
    if (suffix != "" && suffix !~ /^\.\.?$/) {
        count = split(byName[baseName(suffix)], same, "\n")
        for (k = 1; k <= count; k++) {
            f = same[k]
            if (f == suffix || substr(f, length(f) - length(suffix)) == "/" suffix) {
                judge(f, spec)
                matched = 1
            }
        }
    } else {
        for (f in isDir) {
            candidate = normalize(join(f, path))
            if (candidate != "" && (candidate in isFile)) {
                judge(candidate, spec)
                matched = 1
            }
        }
    }
    if (!matched && firstFolder != "") judge(firstFolder, spec)
}

# One logical line of code, comments removed: is it an include?
function readDirective(code,    rest, keyword, spec, closer) {
    if (code !~ /^[ \t]*(#|%:)[ \t]*(include_next|include|import)([^A-Za-z0-9_]|$)/) return
    rest = code
    sub(/^[ \t]*(#|%:)[ \t]*/, "", rest)
    keyword = rest
    sub(/[^A-Za-z_].*$/, "", keyword)
    rest = substr(rest, length(keyword) + 1)
    sub(/^[ \t]+/, "", rest)
    if (substr(rest, 1, 1) == "\"") closer = "\""
    else if (substr(rest, 1, 1) == "<") closer = ">"
    else {
        refuse("#" keyword " names no file directly: " rest)
        return
    }
    spec = substr(rest, 2)
    if (index(spec, closer) == 0) {
        refuse("#" keyword " with an unfinished name: " rest)
        return
    }
    spec = substr(spec, 1, index(spec, closer) - 1)
    resolveInclude(spec, substr(rest, 1, 1) spec closer)
}

function isIdentifierChar(c) { return c ~ /[A-Za-z0-9_]/ }

# Removes the comments of a logical line, carrying block comments and raw strings over lines.
function stripComments(text,    out, i, n, c, next2, prev, number, end, delimiter) {
    out = ""
    n = length(text)
    i = 1
    number = 0
    while (i <= n) {
        if (inBlock) {
            end = index(substr(text, i), "*/")
            if (end == 0) return out
            i += end + 1
            inBlock = 0
            out = out " "
            continue
        }
        if (rawEnd != "") {
            end = index(substr(text, i), rawEnd)
            if (end == 0) return out "\"\""
            i += end + length(rawEnd) - 1
            rawEnd = ""
            out = out "\"\""
            continue
        }
        c = substr(text, i, 1)
        next2 = substr(text, i, 2)
        prev = i > 1 ? substr(text, i - 1, 1) : ""
        if (next2 == "/*") { inBlock = 1; i += 2; continue }
        if (next2 == "//") return out
        if (c ~ /[0-9]/ && !isIdentifierChar(prev) && prev != ".") number = 1
        else if (number && c !~ /[A-Za-z0-9_.\047]/) number = 0
        if (c == "\"" && prev == "R" && match(substr(text, i), /^"[^ ()\\\t]*\(/)) {
            delimiter = substr(text, i + 1, RLENGTH - 2)
            rawEnd = ")" delimiter "\""
            out = out "\"\""
            i += RLENGTH
            continue
        }
        if ((c == "\"" || c == "\047") && !(c == "\047" && number)) {
            end = i + 1
            while (end <= n) {
                if (substr(text, end, 1) == "\\") { end += 2; continue }
                if (substr(text, end, 1) == c) break
                end++
            }
            out = out substr(text, i, end - i + 1)
            i = end + 1
            continue
        }
        out = out c
        i++
    }
    return out
}

function readFile(path,    line, logical, startLine, physical, status) {
    file = path
    area = areaOf(lower(path))
    inBlock = 0
    rawEnd = ""
    physical = 0
    logical = ""
    while ((status = (getline line < path)) > 0) {
        physical++
        sub(/\r$/, "", line)
        if (logical == "") startLine = physical
        if (line ~ /\\$/) {
            logical = logical substr(line, 1, length(line) - 1)
            continue
        }
        logical = logical line
        lineNo = startLine
        # A line that starts inside a comment still holds a directive after it: the comment
        # is one space.
        readDirective(stripComments(logical))
        logical = ""
    }
    if (status < 0) print "F\t" path ": cannot be read"
    close(path)
}

BEGIN {
    n = split(table, lines, "\n")
    for (i = 1; i <= n; i++) {
        split(lines[i], cols, "\t")
        rows[cols[1]] = cols[2]
    }
    n = split(exceptions, lines, "\n")
    for (i = 1; i <= n; i++) {
        if (split(lines[i], cols, "\t") == 2) excepted[lower(cols[1]) SUBSEP lower(cols[2])] = 1
    }
    n = split(known, lines, "\n")
    for (i = 1; i <= n; i++) {
        kind = substr(lines[i], 1, 1)
        path = lower(substr(lines[i], 3))
        if (kind == "f") {
            isFile[path] = 1
            name = baseName(path)
            byName[name] = (name in byName) ? byName[name] "\n" path : path
        }
        else if (kind == "d") isDir[path] = 1
    }
}

NF > 0 {
    if (areaOf(lower($0)) ~ /^(src|tools)$/) print "F\t" $0 ": a source file in no folder of the layering table"
    readFile($0)
}

END {
    for (e in excepted) {
        if (!(e in usedException)) {
            split(e, cols, SUBSEP)
            print "N\tcheck-layers: the exception \"" cols[1] " -> " cols[2] "\" is no longer needed; remove it"
        }
    }
}
'
)

while IFS=$'\t' read -r kind message; do
    case "$kind" in
        F) fail "$message" ;;
        N) echo "$message" ;;
    esac
done <<<"$report"

if ((failures > 0)); then
    echo "check-layers: $failures include(s) or folder(s) against the layering"
    exit 1
fi
echo "check-layers: every include runs downward"
