#!/usr/bin/env bash
# Fails on an include that runs upward or sideways between the program's layers.
# Usage: tools/check-layers.sh [root]   (root defaults to the repository)
#
# The allowed table: each folder and the folders its files may include from (its own first).
# platform < records < screen < simulator, scoring < season; m-forge (carset_tool) and the
# stand-in simulator (tools/standin_sim) use only platform and records; korvant-page
# (src/page) uses platform, records and the scoring's rules (it links korvant_scoring_rules,
# which holds no screen code).
set -euo pipefail

declare -A allowed=(
    [src/platform]="platform"
    [src/dos]="dos platform"
    [src/formats]="formats platform"
    [src/records]="records dos formats platform"
    [src/screen]="screen records dos formats platform"
    [src/simulator]="simulator screen records dos formats platform"
    [src/scoring]="scoring screen records dos formats platform"
    [src/season]="season scoring simulator screen records dos formats platform"
    [src/carset_tool]="carset_tool records dos formats platform"
    [tools/standin_sim]="records dos formats platform"
    [src/page]="page scoring records formats platform"
    [tools/icon]="screen records dos formats platform"
    [tools/screens]="season scoring simulator screen records dos formats platform"
)
# The folders an include can name; anything else ("field.h", <vector>) is not a layer.
layers="platform dos formats records screen simulator scoring season carset_tool page"

root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
failures=0

for folder in "${!allowed[@]}"; do
    [[ -d "$root/$folder" ]] || continue
    while IFS= read -r -d '' file; do
        while IFS= read -r hit; do
            line="${hit%%:*}"
            target="${hit#*:}"
            target="${target#*\"}"
            layer="${target%%/*}"
            [[ "$target" == */* ]] || continue
            [[ " $layers " == *" $layer "* ]] || continue
            if [[ " ${allowed[$folder]} " != *" $layer "* ]]; then
                echo "${file#"$root"/}:$line: includes \"$target\"; $folder may use only: ${allowed[$folder]}"
                failures=$((failures + 1))
            fi
        done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
    done < <(find "$root/$folder" -type f \( -name '*.cpp' -o -name '*.h' \) -print0)
done

if ((failures > 0)); then
    echo "check-layers: $failures include(s) against the layering"
    exit 1
fi
echo "check-layers: every include runs downward"
