#!/usr/bin/env bash
# A picture of a page as headless Chromium draws it, for the season page's browser test and
# the README's screenshot:
#
#   tools/page-screenshot.sh PAGE.html OUT.png [WIDTH HEIGHT]
#
# Chromium's log goes to standard error, the page's console messages included (as lines with
# "CONSOLE"). Ends with Chromium's status, 124 when it took longer than a minute, 127 when
# there is no chromium.
set -uo pipefail
if [ $# -lt 2 ]; then
    echo "usage: $0 PAGE.html OUT.png [WIDTH HEIGHT]" >&2
    exit 2
fi
page=$(realpath "$1")
out=$(realpath -m "$2")
width=${3:-1100}
height=${4:-1400}
browser=$(command -v chromium || command -v chromium-browser) || {
    echo "chromium was not found" >&2
    exit 127
}
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
# --no-sandbox: the sandbox cannot start as root, as CI runs.
timeout 60 "$browser" --headless --no-sandbox --disable-gpu --hide-scrollbars --no-first-run \
    --user-data-dir="$profile" --window-size="$width,$height" --screenshot="$out" \
    --enable-logging=stderr --v=0 "file://$page"
